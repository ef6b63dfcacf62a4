// The subtitle tracks of the open movie: which are enabled after loading,
// the names of the external ones, and the subtitle commands of the menu.
#include "AppController.h"

#include "EncodingMenu.h"
#include "MenuItem.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <limits>

// Picks the tracks to show and sets every track's flag. A non-empty _subtitleNameSet is tried
// first and may turn on several tracks; if none of its names match, the default languages are
// skipped and the fallback at the end decides. With an empty set, one track at most is chosen by
// language. Only the flags change here, so callers refresh the menu and the movie view themselves.
void AppController::autoenableSubtitles()
{
    if (!_subtitles)
        return;
    ZSubtitleList &tracks = *_subtitles;
    // The tracks the user had on for the movie before.
    if (!_subtitleNameSet.isEmpty()) {
        bool any = false;
        for (const ZSubtitlePtr &track : tracks) {
            const bool remembered = _subtitleNameSet.contains(track->UIName());
            track->setEnabled(remembered);
            any = any || remembered;
        }
        if (any)
            return;
    } else {
        // The first track in one of the default languages, tried in order.
        const QStringList identifiers =
            _defaults.stringForKey(ZKey::DefaultLanguageIdentifiers).split(u' ');
        // The order of the identifiers outranks the order of the tracks. With "ko en" and the
        // tracks English, Korean, the pass for "ko" turns English off and Korean on, and "en" is
        // never tried.
        for (const QString &identifier : identifiers) {
            bool found = false;
            for (const ZSubtitlePtr &track : tracks) {
                // Once a track is found the others in this pass are turned off, so two tracks in
                // the same language do not both come on.
                const bool chosen = !found && track->checkDefaultLanguage({identifier});
                track->setEnabled(chosen);
                found = found || chosen;
            }
            if (found)
                return;
        }
    }
    // Otherwise the first external track, or the first embedded one.
    for (const ZSubtitlePtr &track : tracks)
        track->setEnabled(false);
    // Two passes over the list: external tracks first, then embedded ones. An embedded track is
    // reached only when there is no external one. An empty list leaves nothing enabled.
    for (const bool embedded : {false, true}) {
        for (const ZSubtitlePtr &track : tracks) {
            if (track->isEmbedded() == embedded) {
                track->setEnabled(true);
                return;
            }
        }
    }
}

// Numbers the external tracks that still bear the generic name, so that they can be told apart in
// the menu. A lone external track keeps the plain name.
void AppController::updateExternalSubtitleTrackNames()
{
    if (!_subtitles)
        return;
    const QString externalName = ZLocalized("External Subtitle");
    int external = 0;
    for (const ZSubtitlePtr &track : *_subtitles)
        external += !track->isEmbedded();
    if (external < 2)
        return;
    int number = 0;
    for (const ZSubtitlePtr &track : *_subtitles) {
        if (track->isEmbedded())
            continue;
        // The number counts every external track, also those with a name of their own. For the
        // generic name, "English" and the generic name again, the results are 1, "English" and 3.
        // A track numbered earlier no longer equals the generic name, so another call leaves it as
        // it is.
        ++number;
        if (track->trackName() == externalName)
            track->setTrackName(QStringLiteral("%1 %2").arg(externalName, QString::number(number)));
    }
}

// The subtitle menu and its commands.

namespace {

constexpr int AutomaticLetterBox = 100;

QString formatted(const char *format, double value)
{
    return QString::asprintf(format, value);
}

}

// Ties the fixed items of the subtitle menu to their actions. The items for size, margin and sync
// share one handler per group and are told apart by their tag, which is read when the item is
// triggered. The language items are not fixed: they are made, connected and replaced by
// updateSubtitleLanguageMenuItems.
void AppController::connectSubtitleMenu()
{
    const SubtitleMenu &m = _subtitleMenu;
    connectMenuItem(m.visibleItem, this, [this] { subtitleVisibleAction(); });
    for (QAction *item : m.positionItems)
        connectMenuItem(item, this, [this, item] { subtitlePositionAction(item); });
    for (QAction *item : m.letterBoxItems)
        connectMenuItem(item, this, [this, item] { letterBoxHeightAction(item); });
    for (QAction *item : {m.fontSizeSmallerMenuItem, m.fontSizeBiggerMenuItem, m.fontSizeDefaultMenuItem})
        connectMenuItem(item, this, [this, item] { changeSubtitleFontSize(menuItemTag(item)); });
    for (QAction *item : {m.vMarginSmallerMenuItem, m.vMarginBiggerMenuItem, m.vMarginDefaultMenuItem})
        connectMenuItem(item, this, [this, item] { changeSubtitleVMargin(menuItemTag(item)); });
    for (QAction *item : {m.syncLaterMenuItem, m.syncEarlierMenuItem, m.syncDefaultMenuItem})
        connectMenuItem(item, this, [this, item] { changeSubtitleSync(menuItemTag(item)); });
    connectMenuItem(m.openFileItem, this, [this] { openSubtitleFileAction(); });
    connectMenuItem(m.addFileItem, this, [this] { addSubtitleFileAction(); });
    // Which encodings this system decodes is asked of iconv (a converter
    // opened for each) when the menu first opens, not at the launch.
    QMenu *encodings = m.encodingMenu;
    // The menu is filled only while it is empty, so later openings reuse the same items.
    connect(encodings, &QMenu::aboutToShow, this, [this, encodings] {
        if (encodings->isEmpty())
            fillSubtitleEncodingMenu(encodings);
    });
    updateSubtitleLanguageMenuItems();
}

void AppController::fillSubtitleEncodingMenu(QMenu *encodings)
{
    buildEncodingMenu(encodings, [this](QAction *item) { reopenSubtitleAction(item->data().toInt()); });
    // The encodings reopen the tracks: they follow the validation of that
    // action, which the menu's own showing runs next.
    for (QAction *item : encodings->actions()) {
        if (item->isSeparator())
            continue;
        // The item's data holds the encoding; it is also passed on as the tag of the action, the
        // same number that reopenSubtitleAction receives.
        setMenuItemAction(item, "reopenSubtitleAction", item->data().toInt());
        setMenuItemHandled(item);
    }
}

// Reads the current style from the movie view. The mask tells which fields are wanted; without a
// view the fields keep their initial values, so callers need no check of their own.
SubtitleAttributes AppController::subtitleAttributes(uint32_t mask) const
{
    SubtitleAttributes attributes;
    attributes.mask = mask;
    if (_movieView)
        _movieView->getSubtitleAttributes(attributes);
    return attributes;
}

void AppController::setSubtitleAttributes(const SubtitleAttributes &attributes)
{
    if (_movieView)
        _movieView->setSubtitleAttributes(attributes);
}

// Sends all stored style settings to the view in one call. The letter box and the screen margin
// are not part of SubtitleAttributes and go through setters of their own, which show no message,
// unlike setLetterBoxHeight and setSubtitleScreenMargin of this class.
void AppController::applySubtitleSettings()
{
    SubtitleAttributes a;
    a.mask = SubtitleAttributes::SettingsMask;
    a.fontName = _defaults.stringForKey(ZKey::SubtitleFontName);
    a.fontSize = _defaults.floatForKey(ZKey::SubtitleFontSize);
    // A colour without a usable stored value falls back to white text, with black for the stroke
    // and the shadow below.
    a.textColor = ZDefaults::colorForKey(ZKey::SubtitleTextColor).value_or(Qt::white);
    a.strokeColor = ZDefaults::colorForKey(ZKey::SubtitleStrokeColor).value_or(Qt::black);
    a.strokeWidth = _defaults.floatForKey(ZKey::SubtitleStrokeWidth);
    a.shadowColor = ZDefaults::colorForKey(ZKey::SubtitleShadowColor).value_or(Qt::black);
    a.shadowBlur = _defaults.floatForKey(ZKey::SubtitleShadowBlur);
    a.shadowOffset = _defaults.floatForKey(ZKey::SubtitleShadowOffset);
    a.shadowDarkness = int32_t(_defaults.integerForKey(ZKey::SubtitleShadowDarkness));
    a.lineSpacing = _defaults.floatForKey(ZKey::SubtitleLineSpacing);
    a.vPosition = int32_t(_defaults.integerForKey(ZKey::SubtitleVPosition));
    a.hMargin = _defaults.floatForKey(ZKey::SubtitleHMargin);
    a.vMargin = _defaults.floatForKey(ZKey::SubtitleVMargin);
    setSubtitleAttributes(a);
    if (_movieView) {
        _movieView->setAutoLetterBoxHeightMaxLines(int(_defaults.integerForKey(ZKey::AutoLetterBoxHeightMaxLines)));
        _movieView->setLetterBoxHeight(int(_defaults.integerForKey(ZKey::LetterBoxHeight)));
        _movieView->setSubtitleScreenMargin(_defaults.floatForKey(ZKey::SubtitleScreenMargin));
    }
}

void AppController::subtitleVisibleAction()
{
    changeSubtitleVisible();
}

void AppController::subtitleLanguageAction(QAction *sender)
{
    changeSubtitleLanguage(menuItemTag(sender));
}

// A negative tag moves on to the next position, 0 to 4 set that position, and a larger tag goes
// back to the position in the settings.
void AppController::subtitlePositionAction(QAction *sender)
{
    const int tag = menuItemTag(sender);
    if (tag < 0)
        changeSubtitlePosition();
    else if (tag <= 4)
        setSubtitlePosition(tag);
    else
        setSubtitlePosition(int(_defaults.integerForKey(ZKey::SubtitleVPosition)));
}

// Tags 0 to 3 and the automatic value are passed on as they are. Any other tag, negative ones
// included, means the height from the settings.
void AppController::letterBoxHeightAction(QAction *sender)
{
    const int tag = menuItemTag(sender);
    const bool known = (tag >= 0 && tag <= 3) || tag == AutomaticLetterBox;
    setLetterBoxHeight(known ? tag : int(_defaults.integerForKey(ZKey::LetterBoxHeight)));
}

// The message tells what has just happened, while the menu item is renamed to what it will do
// next. After hiding, the message reads "Hide Subtitle" and the item "Show Subtitle".
void AppController::changeSubtitleVisible()
{
    if (!_movieView)
        return;
    const bool visible = !_movieView->subtitleVisible();
    _movieView->setSubtitleVisible(visible);
    showMessage(ZLocalized(visible ? "Show Subtitle" : "Hide Subtitle"));
    if (_subtitleMenu.visibleItem)
        _subtitleMenu.visibleItem->setText(ZLocalized(visible ? "Hide Subtitle" : "Show Subtitle"));
}

int AppController::enabledSubtitleCount() const
{
    if (!_subtitles)
        return 0;
    return int(std::count_if(_subtitles->begin(), _subtitles->end(),
                             [](const ZSubtitlePtr &track) { return track->isEnabled(); }));
}

// Turning subtitles off drops the tracks themselves, not just their display. Turning them on
// therefore reads the files again from the URLs kept in the playlist item, and also undoes an
// earlier hiding so that the loaded tracks can be seen.
void AppController::setSubtitleEnable(bool enable)
{
    if (!enable) {
        if (_movieView)
            _movieView->removeAllSubtitles();
        // The list becomes absent, not empty. Other methods test for that, for example
        // subtitleInfoMessageString, which then returns no text at all.
        _subtitles.reset();
        updateSubtitleLanguageMenuItems();
        return;
    }
    reopenSubtitles();
    if (_movieView && !_movieView->subtitleVisible()) {
        _movieView->setSubtitleVisible(true);
        if (_subtitleMenu.visibleItem)
            _subtitleMenu.visibleItem->setText(ZLocalized("Hide Subtitle"));
    }
}

void AppController::updateLetterBoxHeightMenuItems()
{
    // The letter-box items show no tick for the current height.
}

// Heights 0 to 3 are set as given; every other number, the automatic value among them, becomes
// automatic. A height read from the settings can thus be passed in without a check.
void AppController::setLetterBoxHeight(int height)
{
    if (!_movieView)
        return;
    if (height >= 0 && height <= 3) {
        _movieView->setLetterBoxHeight(height);
        // The height doubles as the index into letterBoxItems. If the menu has fewer items, the
        // bare number is shown in the message.
        const QAction *item = height < _subtitleMenu.letterBoxItems.size() ? _subtitleMenu.letterBoxItems[height]
                                                                            : nullptr;
        showMessage(item ? item->text() : QString::number(height));
    } else {
        _movieView->setLetterBoxHeight(AutomaticLetterBox);
        showMessage(ZLocalized("Letter Box Height : Auto"));
    }
    updateLetterBoxHeightMenuItems();
}

void AppController::setSubtitleScreenMargin(float margin)
{
    // The range is applied before both uses, so the message shows the margin that was really set:
    // 60 is set and shown as 50.0.
    margin = std::clamp(margin, 0.0f, 50.0f);
    if (_movieView)
        _movieView->setSubtitleScreenMargin(margin);
    showMessage(ZLocalized("Subtitle Screen Margin") + formatted(" %.1f", margin));
}

// A style value set by a command: its field and its range.
struct AppController::SubtitleValue {
    uint32_t mask;
    float SubtitleAttributes::*field;
    float minimum, maximum;
};

// Sets one value directly, without reading the others from the view. The limited value is returned
// for the message: a horizontal margin of 12 is set as 10 and shown as 10.0.
float AppController::setSubtitleValue(const SubtitleValue &value, float to)
{
    SubtitleAttributes a;
    a.mask = value.mask;
    a.*value.field = std::clamp(to, value.minimum, value.maximum);
    setSubtitleAttributes(a);
    return a.*value.field;
}

// The stepped values: the value, its step, its default (a setting, or 0
// without one), the menu items whose titles confirm it and what follows the
// new value in the message.
struct AppController::SubtitleStep {
    SubtitleValue value;
    float step;
    const char *defaultKey;
    QAction *SubtitleMenu::*smaller, *SubtitleMenu::*defaultItem, *SubtitleMenu::*bigger;
    const char *unit;  // localized after the value; none for a bare number
};

namespace {

// Clamping between minus and plus infinity changes no finite value, so the sync offset can be
// stepped without limit by the same code as the bounded values.
constexpr float Unbounded = std::numeric_limits<float>::infinity();

}

// Each of these tables drives changeSubtitleValue for one command group. FontMask covers the font
// name as well as the size, which is why stepping reads the attributes first instead of starting
// from blank ones.
const AppController::SubtitleStep AppController::FontSizeStep{
    {SubtitleAttributes::FontMask, &SubtitleAttributes::fontSize, 1, 50}, 1, ZKey::SubtitleFontSize,
    &SubtitleMenu::fontSizeSmallerMenuItem, &SubtitleMenu::fontSizeDefaultMenuItem,
    &SubtitleMenu::fontSizeBiggerMenuItem, nullptr};
const AppController::SubtitleStep AppController::VMarginStep{
    {SubtitleAttributes::VMarginMask, &SubtitleAttributes::vMargin, 0, 10}, 1, ZKey::SubtitleVMargin,
    &SubtitleMenu::vMarginSmallerMenuItem, &SubtitleMenu::vMarginDefaultMenuItem,
    &SubtitleMenu::vMarginBiggerMenuItem, nullptr};
// Later is the negative step: the cue is looked up at an earlier time.
const AppController::SubtitleStep AppController::SyncStep{
    {SubtitleAttributes::SyncMask, &SubtitleAttributes::subtitleSync, -Unbounded, Unbounded}, 0.5f, nullptr,
    &SubtitleMenu::syncLaterMenuItem, &SubtitleMenu::syncDefaultMenuItem, &SubtitleMenu::syncEarlierMenuItem,
    "sec."};

void AppController::setSubtitleHMargin(float margin)
{
    const float set = setSubtitleValue({SubtitleAttributes::HMarginMask, &SubtitleAttributes::hMargin, 0, 10}, margin);
    showMessage(ZLocalized("HMargin") + formatted(" %.1f %%", set));
}

void AppController::setSubtitleVMargin(float margin)
{
    // Takes the range from VMarginStep, so that setting the margin directly and stepping it obey
    // the same limits.
    const float set = setSubtitleValue(VMarginStep.value, margin);
    showMessage(ZLocalized("VMargin") + formatted(" %.1f %%", set));
}

void AppController::setSubtitleLineSpacing(float spacing)
{
    const float set = setSubtitleValue(
        {SubtitleAttributes::LineSpacingMask, &SubtitleAttributes::lineSpacing, 0, 10}, spacing);
    showMessage(ZLocalized("Line Spacing") + formatted(" %.1f", set));
}

// Reads the current value from the view, changes it and writes it back. Only the sign of step
// counts: negative goes down by one step, positive up by one, and zero returns to the default. A
// font size of 50 stepped up gives 51, which is limited to 50; a sync of 0 stepped down gives
// -0.5.
float AppController::stepSubtitleValue(const SubtitleStep &value, int step)
{
    // The font name goes back with the size, unchanged.
    SubtitleAttributes a = subtitleAttributes(value.value.mask);
    // A reference into the local copy: the assignment below changes what is sent to the view, and
    // the return gives back the same limited number.
    float &field = a.*value.value.field;
    const float fallback = value.defaultKey ? _defaults.floatForKey(value.defaultKey) : 0.0f;
    field = std::clamp(step < 0 ? field - value.step : step == 0 ? fallback : field + value.step,
                       value.value.minimum, value.value.maximum);
    setSubtitleAttributes(a);
    return field;
}

// Steps the value and confirms it with the title of the matching menu item, the new value on a
// second line and the unit if there is one. A sync step from 0 to later ends in "-0.5" and the
// localized unit.
void AppController::changeSubtitleValue(const SubtitleStep &value, int step)
{
    const float result = stepSubtitleValue(value, step);
    const QAction *item = _subtitleMenu.*(step < 0 ? value.smaller : step == 0 ? value.defaultItem : value.bigger);
    QString message = (item ? item->text() : QString()) + formatted("\n%.1f", result);
    if (value.unit)
        message += u' ' + ZLocalized(value.unit);
    showMessage(message);
}

void AppController::changeSubtitleFontSize(int step)
{
    changeSubtitleValue(FontSizeStep, step);
}

void AppController::changeSubtitleVMargin(int step)
{
    changeSubtitleValue(VMarginStep, step);
}

void AppController::changeSubtitleSync(int step)
{
    changeSubtitleValue(SyncStep, step);
}

// Any position outside 0 to 3 is taken as 4, so the view is given no other numbers than 0 to 4.
void AppController::setSubtitlePosition(int position)
{
    if (position < 0 || position > 3)
        position = 4;
    SubtitleAttributes a;
    a.mask = SubtitleAttributes::VPositionMask;
    a.vPosition = position;
    setSubtitleAttributes(a);
    // The position is also the index into positionItems. The check lets a position without a menu
    // item be set with no message.
    if (position < _subtitleMenu.positionItems.size())
        showMessage(_subtitleMenu.positionItems[position]->text());
    updateSubtitlePositionMenuItem();
    updateControlPanelSubtitleUI();
}

void AppController::changeSubtitlePosition()
{
    const int position = subtitleAttributes(SubtitleAttributes::VPositionMask).vPosition;
    // Runs through 0, 1, 2, 3, 4 and back to 0. A value above 4 from the view also starts again at
    // 0.
    setSubtitlePosition(position >= 4 ? 0 : position + 1);
}

// A negative index moves on to the next track, as the rotation item asks with its tag of -1. An
// index from 0 up shows just that track and turns the others off; one past the end is ignored. The
// placeholder item for no subtitles carries tag 0 and is stopped by the check for an empty list.
void AppController::changeSubtitleLanguage(int index)
{
    if (!_subtitles || _subtitles->empty())
        return;
    ZSubtitleList &tracks = *_subtitles;
    const int count = int(tracks.size());
    int chosen = index;
    if (index < 0) {
        const auto enabled = std::find_if(tracks.begin(), tracks.end(),
                                          [](const ZSubtitlePtr &track) { return track->isEnabled(); });
        // With three tracks and the last one on, (2 + 1) % 3 gives 0, the first track. If no track
        // is on, the rotation starts at the first.
        chosen = enabled == tracks.end() ? 0 : (int(enabled - tracks.begin()) + 1) % count;
        // The old track has to go off before the new one comes on. With a single track both are
        // the same, and the other order would leave it off.
        if (enabled != tracks.end())
            (*enabled)->setEnabled(false);
        tracks[size_t(chosen)]->setEnabled(true);
    } else {
        if (index >= count)
            return;
        for (int i = 0; i < count; ++i)
            tracks[size_t(i)]->setEnabled(i == index);
    }
    showMessage(QString(ZLocalized("%@ selected")).replace(QStringLiteral("%@"), tracks[size_t(chosen)]->UIName()));
    // The view comes before the menu, because the menu shows the name of the track that the view
    // reports as current.
    updateMovieViewSubtitles();
    updateSubtitleLanguageMenuItems();
}

// Brings the view in line with the enabled flags. The view is emptied first, so that no track is
// added twice and tracks that were turned off or replaced disappear; without a list it stays
// empty.
void AppController::updateMovieViewSubtitles()
{
    if (!_movieView)
        return;
    _movieView->removeAllSubtitles();
    if (!_subtitles)
        return;
    for (const ZSubtitlePtr &track : *_subtitles) {
        if (track->isEnabled())
            _movieView->addSubtitle(track);
    }
}

// Rebuilds the track items, which stand in one block at the top of the menu. They are recognized
// by a property set on creation, and the removal stops at the first item without it, so the fixed
// items below stay. It has to run after each change to the tracks or their flags, since the ticks
// are set only here.
void AppController::updateSubtitleLanguageMenuItems()
{
    QMenu *menu = _subtitleMenu.menu;
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        if (!item->property("subtitleLanguageItem").toBool())
            break;
        menu->removeAction(item);
        // Deletion waits for the event loop, because this method can run from the triggered signal
        // of one of these very items, by way of subtitleLanguageAction.
        item->deleteLater();
    }
    // Every new item goes in before this same fixed item, which keeps them in track order. In an
    // empty menu it is null and insertAction appends.
    QAction *before = menu->actions().value(0);
    const auto insertItem = [&](const QString &title, int tag, const QKeySequence &key) {
        QAction *item = makeMenuItem(menu, title, "subtitleLanguageAction", tag, key);
        item->setProperty("subtitleLanguageItem", true);
        connectMenuItem(item, this, [this, item] { subtitleLanguageAction(item); });
        menu->insertAction(before, item);
        return item;
    };
    const bool hasTracks = _subtitles && !_subtitles->empty();
    if (hasTracks) {
        const ZSubtitleList &tracks = *_subtitles;
        for (size_t i = 0; i < tracks.size(); ++i) {
            // The first nine tracks get Ctrl+Alt+1 to Ctrl+Alt+9: index 0 gives Key_1 + 0. From
            // the tenth on there is no shortcut, as there is no single digit left.
            const QKeySequence key = i < 9 ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_1 + int(i)))
                                           : QKeySequence();
            QAction *item = insertItem(tracks[i]->UIName(), int(i), key);
            item->setCheckable(true);
            item->setChecked(tracks[i]->isEnabled());
        }
        if (tracks.size() > 1)
            insertItem(ZLocalized("Subtitle Rotation"), -1, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    } else {
        insertItem(QStringLiteral("<%1>").arg(ZLocalized("No Subtitle")), 0, QKeySequence());
    }
    // This title follows the track the view holds, not the enabled flags of the list. With none it
    // reads "<None>" in the current language and is greyed out.
    const ZSubtitlePtr shown = _movieView ? _movieView->subtitle() : nullptr;
    if (QAction *item = _subtitleMenu.subtitle0MenuItem) {
        item->setText(plainMenuTitle(shown ? shown->UIName() : QStringLiteral("<%1>").arg(ZLocalized("None"))));
        item->setEnabled(bool(shown));
    }
    updateSubtitlePositionMenuItem();
    validateMenus();
    updateControlPanelSubtitleUI();
}

// Ticks the item whose tag equals the view's position. While no subtitle is shown, every checkable
// item loses its tick.
void AppController::updateSubtitlePositionMenuItem()
{
    const bool shown = _movieView && _movieView->subtitle();
    const int position = subtitleAttributes(SubtitleAttributes::VPositionMask).vPosition;
    for (QAction *item : _subtitleMenu.positionItems) {
        if (item->isCheckable())
            item->setChecked(shown && menuItemTag(item) == position);
    }
}

void AppController::updateControlPanelSubtitleUI()
{
    // The viewer-settings panel shows the current track once it exists.
}
