#pragma once
// One step of the colour sliders (main window and viewer-settings panel
// alike): the slider's value, rounded to steps of 0.05, goes to the picture's
// colour control chosen by the slider's tag, and the message names the
// control with the value the picture now holds.
#include <QString>

class MoviePictureControls;

// The sliders' tags, and the tag of the buttons that reset all three.
enum PictureColorTag { BrightnessTag = 0, ContrastTag = 1, SaturationTag = 2, ResetAllColorsTag = 4 };

inline bool isPictureColorTag(int tag)
{
    return tag >= BrightnessTag && tag <= SaturationTag;
}

// The value the picture holds after the change; without picture controls,
// the rounded value. The tag must be a colour tag.
float applyPictureColor(MoviePictureControls *controls, int tag, double value);

// "Brightness 0.25": the control's localized name and the value.
QString pictureColorMessage(int tag, float value);
