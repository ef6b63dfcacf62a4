#!/usr/bin/env python3
"""Writes the SVG images of the skinned controls and of the main window's
buttons into Resources/Images. The images are drawn here, from a few shapes
and colours, so that every state variant of a control shares one look.

Usage: tools/make_skin_images.py [OUTPUT_FOLDER]"""
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Resources", "Images")

# Colour sets of the two skins: the main window's (prefix "") and the
# floating panels' dark translucent one (prefix "HUD").
SKINS = {
    "": dict(top="#40464e", bottom="#2a2e34", pressed_top="#22262b", pressed_bottom="#33383f",
             edge="#121417", light="#5a616b", mark="#e8ecf0", disabled="#6b7079",
             sel_top="#3d8fe0", sel_bottom="#2466b0"),
    "HUD": dict(top="#4a4a4a", bottom="#2e2e2e", pressed_top="#1e1e1e", pressed_bottom="#333333",
                edge="#0c0c0c", light="#6a6a6a", mark="#f0f0f0", disabled="#707070",
                sel_top="#6a6a6a", sel_bottom="#4e4e4e"),
}


def write(name, width, height, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def gradient(ident, top, bottom):
    return (f'<defs><linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs>\n')


def cap_path(side, width, height, radius):
    """The outline of a left or right cap (radius 0: flat) or of a middle
    piece, open at the inner side so that pieces join without a seam."""
    h = height - 0.5
    if side == "left":
        r = radius
        if r == 0:
            return f"M{width} 0.5 H0.5 V{h} H{width}"
        return f"M{width} 0.5 H{r + 0.5} A{r} {r} 0 0 0 0.5 {r + 0.5} V{h - r} A{r} {r} 0 0 0 {r + 0.5} {h} H{width}"
    if side == "right":
        r = radius
        w = width - 0.5
        if r == 0:
            return f"M0 0.5 H{w} V{h} H0"
        return f"M0 0.5 H{w - r} A{r} {r} 0 0 1 {w} {r + 0.5} V{h - r} A{r} {r} 0 0 1 {w - r} {h} H0"
    return f"M0 0.5 H{width} M0 {h} H{width}"


def piece(name, side, width, height, radius, top, bottom, edge):
    outline = cap_path(side, width, height, radius)
    fill_path = outline + " Z" if side != "mid" else f"M0 0 H{width} V{height} H0 Z"
    body = gradient("g", top, bottom)
    body += f'<path d="{fill_path}" fill="url(#g)"/>\n'
    body += f'<path d="{outline}" fill="none" stroke="{edge}" stroke-width="1"/>\n'
    write(name, width, height, body)


def skin(prefix, c):
    plain = (c["top"], c["bottom"])
    pressed = (c["pressed_top"], c["pressed_bottom"])
    selected = (c["sel_top"], c["sel_bottom"])
    widths = {"left": 6, "mid": 1, "right": 6}
    # Buttons: round and flat caps, plain and pressed.
    for state, colours in (("", plain), ("Pressed", pressed)):
        for cap, side, r in (("RoundLeft", "left", 4), ("FlatLeft", "left", 0),
                             ("RoundRight", "right", 4), ("FlatRight", "right", 0)):
            piece(f"{prefix}Button{cap}{state}", side, widths[side], 22, r, *colours, c["edge"])
        piece(f"{prefix}ButtonMid{state}", "mid", 1, 22, 0, *colours, c["edge"])
    # Pop-up buttons: the right cap holds the arrows.
    for state, colours in (("", plain), ("Pressed", pressed)):
        piece(f"{prefix}PopUpLeft{state}", "left", 6, 22, 4, *colours, c["edge"])
        piece(f"{prefix}PopUpMid{state}", "mid", 1, 22, 0, *colours, c["edge"])
        body = gradient("g", *colours)
        body += f'<path d="{cap_path("right", 18, 22, 4)} Z" fill="url(#g)"/>\n'
        body += f'<path d="{cap_path("right", 18, 22, 4)}" fill="none" stroke="{c["edge"]}"/>\n'
        body += f'<path d="M4 9 L8 5 L12 9 Z M4 13 L8 17 L12 13 Z" fill="{c["mark"]}"/>\n'
        write(f"{prefix}PopUpRight{state}", 18, 22, body)
    # Segmented controls, regular and small.
    for size, height in (("", 24), ("Small", 20)):
        for state, colours in (("", plain), ("Selected", selected)):
            piece(f"{prefix}Segmented{size}Left{state}", "left", 12, height, 5, *colours, c["edge"])
            piece(f"{prefix}Segmented{size}Mid{state}", "mid", 1, height, 0, *colours, c["edge"])
            piece(f"{prefix}Segmented{size}Right{state}", "right", 12, height, 5, *colours, c["edge"])
        write(f"{prefix}Segmented{size}Sep", 1, height, f'<rect width="1" height="{height}" fill="{c["edge"]}"/>\n')
    # Check boxes.
    tick = f'<path d="M3.5 7.5 L6 10 L10.5 4" fill="none" stroke="{{mark}}" stroke-width="2" stroke-linecap="round"/>\n'
    for on in (True, False):
        for state, colours, mark in (("", plain, c["mark"]), ("Pressed", pressed, c["mark"]),
                                     ("Disabled", plain, c["disabled"])):
            body = gradient("g", *colours)
            body += f'<rect x="0.5" y="0.5" width="13" height="13" rx="3" fill="url(#g)" stroke="{c["edge"]}"/>\n'
            if on:
                body += tick.format(mark=mark)
            write(f"{prefix}CheckBox{'On' if on else 'Off'}{state}", 14, 14, body)
    # Slider parts (they size the knob; the bar is bar_on2).
    for state, colour in (("", c["light"]), ("Disabled", c["disabled"])):
        write(f"{prefix}SliderTrack{state}", 100, 4, f'<rect width="100" height="4" rx="2" fill="{colour}"/>\n')
    for state, colours in (("", plain), ("Pressed", pressed), ("Disabled", (c["disabled"], c["bottom"]))):
        body = gradient("g", *colours)
        body += f'<circle cx="7" cy="7" r="6.5" fill="url(#g)" stroke="{c["edge"]}"/>\n'
        write(f"{prefix}SliderKnob{state}", 14, 14, body)
    # Table headers.
    for cap, side, r in (("Left", "left", 0), ("Mid", "mid", 0), ("Right", "right", 0)):
        piece(f"{prefix}TableHeader{cap}", side, 4 if side != "mid" else 1, 17, r, c["top"], c["bottom"], c["edge"])


# The main window's buttons: a rounded plate with a glyph. A set button is lit.
PLATE = dict(top="#3b4047", bottom="#272a2f", edge="#111316", glyph="#c9ced5")
LIT = dict(top="#3d8fe0", bottom="#2262ab", edge="#133a66", glyph="#ffffff")


def plate(name, width, height, glyph, style=PLATE, round_=5):
    body = gradient("g", style["top"], style["bottom"])
    body += (f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="{round_}" '
             f'fill="url(#g)" stroke="{style["edge"]}"/>\n')
    body += f'<g fill="{style["glyph"]}" stroke="{style["glyph"]}">\n{glyph(width, height)}</g>\n'
    write(name, width, height, body)


def text(label, size=11):
    return lambda w, h: (f'<text x="{w / 2}" y="{h / 2 + size * 0.36}" font-family="DejaVu Sans" font-weight="bold" '
                         f'font-size="{size}" text-anchor="middle" stroke="none">{label}</text>\n')


def centred(path, box=20):
    """A glyph drawn in a box x box square, centred on the plate."""
    return lambda w, h: (f'<g transform="translate({(w - box) / 2} {(h - box) / 2})" stroke-linejoin="round" '
                         f'stroke-linecap="round">{path}</g>\n')


GLYPHS = {
    "file": centred('<path d="M4 5 H16 M4 10 H16 M4 15 H16" fill="none" stroke-width="2"/>'),
    "map": centred('<path d="M2 5 L7 3 L13 5 L18 3 V15 L13 17 L7 15 L2 17 Z M7 3 V15 M13 5 V17" fill="none" '
                   'stroke-width="1.5"/>'),
    "ver": centred('<path d="M10 2 V18" fill="none" stroke-width="1.5" stroke-dasharray="2 2"/>'
                   '<path d="M8 5 L2 10 L8 15 Z M12 5 L18 10 L12 15 Z" stroke="none"/>'),
    "hor": centred('<path d="M2 10 H18" fill="none" stroke-width="1.5" stroke-dasharray="2 2"/>'
                   '<path d="M5 8 L10 2 L15 8 Z M5 12 L10 18 L15 12 Z" stroke="none"/>'),
    "viewer": centred('<path d="M3 5 H17 M3 10 H17 M3 15 H17" fill="none" stroke-width="1.5"/>'
                      '<circle cx="7" cy="5" r="2.2"/><circle cx="13" cy="10" r="2.2"/><circle cx="9" cy="15" r="2.2"/>'),
    "setup": centred('<path d="M8.5 1.5 H11.5 L12 4.2 L14.3 5.2 L16.5 3.6 L18.4 5.7 L16.8 7.9 L17.7 10.2 L18.5 10.5 '
                     'V11.5 L17.7 11.9 L16.8 12.1 L18.4 14.3 L16.5 16.4 L14.3 14.8 L12 15.8 L11.5 18.5 H8.5 L8 15.8 '
                     'L5.7 14.8 L3.5 16.4 L1.6 14.3 L3.2 12.1 L2.3 11.9 L1.5 11.5 V10.5 L2.3 10.2 L3.2 7.9 L1.6 5.7 '
                     'L3.5 3.6 L5.7 5.2 L8 4.2 Z" stroke="none"/>'
                     '<circle cx="10" cy="10" r="3" fill="#2a2e34" stroke="none"/>'),
    "print": centred('<path d="M6 7 V2 H14 V7" fill="none" stroke-width="1.5"/>'
                     '<path d="M3 7 H17 V14 H14 V11 H6 V14 H3 Z" stroke="none"/>'
                     '<path d="M6 11 H14 V18 H6 Z" fill="none" stroke-width="1.5"/>'),
    "capture": centred('<path d="M2 6 H6 L8 3 H12 L14 6 H18 V16 H2 Z" fill="none" stroke-width="1.5"/>'
                       '<circle cx="10" cy="11" r="3" fill="none" stroke-width="1.5"/>'),
    "zoom": centred('<circle cx="8" cy="8" r="5" fill="none" stroke-width="1.8"/>'
                    '<path d="M12 12 L17 17 M6 8 H10 M8 6 V10" fill="none" stroke-width="2"/>'),
    "full_screen": centred('<path d="M2 7 V2 H7 M13 2 H18 V7 M18 13 V18 H13 M7 18 H2 V13" fill="none" '
                           'stroke-width="2"/>'),
    "volume": centred('<path d="M2 7 H6 L11 3 V17 L6 13 H2 Z" stroke="none"/>'
                      '<path d="M13.5 7 A4 4 0 0 1 13.5 13 M15.5 4.5 A7.5 7.5 0 0 1 15.5 15.5" fill="none" '
                      'stroke-width="1.5"/>'),
    "reset": centred('<path d="M15.5 7 A6.5 6.5 0 1 0 16 12" fill="none" stroke-width="2"/>'
                     '<path d="M17 2 V8 H11 Z" stroke="none"/>'),
    "play_pre": centred('<path d="M3 4 V16" fill="none" stroke-width="2.5"/>'
                        '<path d="M11 4 L4.5 10 L11 16 Z M18 4 L11.5 10 L18 16 Z" stroke="none"/>'),
    "back_5sec": centred('<path d="M10 4 L3 10 L10 16 Z M17 4 L10 10 L17 16 Z" stroke="none"/>'),
    "play": centred('<path d="M6 3 L17 10 L6 17 Z" stroke="none"/>'),
    "pause": centred('<path d="M5 3 H9 V17 H5 Z M11 3 H15 V17 H11 Z" stroke="none"/>'),
    "stop": centred('<path d="M4 4 H16 V16 H4 Z" stroke="none"/>'),
    "forward_5sec": centred('<path d="M3 4 L10 10 L3 16 Z M10 4 L17 10 L10 16 Z" stroke="none"/>'),
    "play_next": centred('<path d="M17 4 V16" fill="none" stroke-width="2.5"/>'
                         '<path d="M2 4 L8.5 10 L2 16 Z M9 4 L15.5 10 L9 16 Z" stroke="none"/>'),
}


def kind_letter(letter, colour):
    def glyph(w, h):
        return (f'<rect x="{w / 2 - 11}" y="{h / 2 - 9}" width="22" height="18" rx="4" fill="{colour}" stroke="none"/>'
                f'<text x="{w / 2}" y="{h / 2 + 5}" font-family="DejaVu Sans" font-weight="bold" font-size="13" '
                f'text-anchor="middle" fill="#ffffff" stroke="none">{letter}</text>\n')
    return glyph


def main_window_buttons():
    # Two-state buttons; their names are those the controller shows.
    for name, glyph, width, height in (("1ch", text("1CH"), 46, 32), ("2ch", text("2CH"), 46, 32),
                                       ("file", GLYPHS["file"], 121, 28), ("map", GLYPHS["map"], 121, 28),
                                       ("ver_btn", GLYPHS["ver"], 36, 32), ("hor_btn", GLYPHS["hor"], 36, 32)):
        plate(f"{name}_on", width, height, glyph, LIT)
        plate(f"{name}_off", width, height, glyph)
    for letter, colour in (("n", "#3a9a4a"), ("e", "#d9433a"), ("p", "#3c74c8")):
        plate(f"type_{letter}_on", 80, 28, kind_letter(letter.upper(), colour), LIT)
        plate(f"type_{letter}_off", 80, 28, kind_letter(letter.upper(), "#5a6069"))
    plate("km_h", 64, 30, text("km/h", 13))
    plate("mi_h", 64, 30, text("mph", 13))
    for name in ("viewer", "setup", "print", "capture", "zoom", "full_screen"):
        plate(f"{name}_btn", 36, 32, GLYPHS[name])
    for name in ("volume", "reset"):
        plate(f"{name}_btn", 32, 28, GLYPHS[name])
    for name in ("play_pre", "back_5sec", "stop", "forward_5sec", "play_next"):
        plate(f"{name}_btn", 40, 36, GLYPHS[name])
    for name in ("play", "pause"):
        plate(f"{name}_btn", 52, 40, GLYPHS[name], LIT, 8)
    write("folder_icon", 16, 16, '<path d="M1 3 H6 L8 5 H15 V14 H1 Z" fill="#e0b040" stroke="#7a5a10"/>\n')
    write("bar_on2", 6, 10, '<rect x="0" y="3" width="6" height="4" rx="1" fill="#5a616b"/>\n')
    # The colour slider labels.
    write("brightness_icon", 20, 20, '<g fill="none" stroke="#c9ced5" stroke-width="1.6" stroke-linecap="round">'
          '<circle cx="10" cy="10" r="3.5"/><path d="M10 1.5 V4 M10 16 V18.5 M1.5 10 H4 M16 10 H18.5 '
          'M4 4 L5.7 5.7 M14.3 14.3 L16 16 M4 16 L5.7 14.3 M14.3 5.7 L16 4"/></g>\n')
    write("contrast_icon", 20, 20, '<circle cx="10" cy="10" r="7.5" fill="none" stroke="#c9ced5" stroke-width="1.6"/>'
          '<path d="M10 2.5 A7.5 7.5 0 0 1 10 17.5 Z" fill="#c9ced5"/>\n')
    write("saturation_icon", 20, 20, '<path d="M10 2 C14 8 16 10.5 16 13 A6 6 0 0 1 4 13 C4 10.5 6 8 10 2 Z" '
          'fill="none" stroke="#c9ced5" stroke-width="1.6"/><path d="M6.5 13 A3.5 3.5 0 0 0 10 16.5" fill="none" '
          'stroke="#3d8fe0" stroke-width="1.6"/>\n')


def full_screen_volume():
    """The full-screen play panel's mute button, one image per loudness (a
    speaker with no, one, two or three waves) and a pressed form of each,
    and the parts of its volume slider (prefix "FSVolume")."""
    speaker = '<path d="M2 7 H6 L11 3 V17 L6 13 H2 Z" stroke="none"/>'
    waves = ['<path d="M13 7.5 A3.5 3.5 0 0 1 13 12.5" fill="none" stroke-width="1.5"/>',
             '<path d="M14.5 5.5 A6 6 0 0 1 14.5 14.5" fill="none" stroke-width="1.5"/>',
             '<path d="M16 3.5 A8.5 8.5 0 0 1 16 16.5" fill="none" stroke-width="1.5"/>']
    cross = '<path d="M13.5 7.5 L18 12.5 M18 7.5 L13.5 12.5" fill="none" stroke-width="1.6"/>'
    for state, colour in (("", "#cccccc"), ("Pressed", "#ffffff")):
        for name, marks in (("FSVolumeMute", cross), ("FSVolume1", waves[0]), ("FSVolume2", "".join(waves[:2])),
                            ("FSVolume3", "".join(waves))):
            write(f"{name}{state}", 20, 20, f'<g fill="{colour}" stroke="{colour}" stroke-linecap="round" '
                  f'stroke-linejoin="round" opacity="0.85">{speaker}{marks}</g>\n')
    for state, colour in (("", "#8a8a8a"), ("Disabled", "#555555")):
        write(f"FSVolumeSliderTrack{state}", 100, 4, f'<rect width="100" height="4" rx="2" fill="{colour}"/>\n')
    for state, colour in (("", "#d8d8d8"), ("Pressed", "#ffffff"), ("Disabled", "#707070")):
        write(f"FSVolumeSliderKnob{state}", 10, 10,
              f'<circle cx="5" cy="5" r="4.5" fill="{colour}" stroke="#1a1a1a"/>\n')


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for prefix, colours in SKINS.items():
        skin(prefix, colours)
    main_window_buttons()
    full_screen_volume()
