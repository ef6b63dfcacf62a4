// The subtitle tracks of the open movie: which are enabled after loading,
// the names of the external ones, and the subtitle commands of the menu.
#include "AppController.h"

#include "EncodingMenu.h"
#include "MenuItem.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "ZMovieView.h"
#include "ZelvikDefaults.h"
#include "ZelvikSettingsKeys.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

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
        for (const QString &identifier : identifiers) {
            bool found = false;
            for (const ZSubtitlePtr &track : tracks) {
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
    for (const bool embedded : {false, true}) {
        for (const ZSubtitlePtr &track : tracks) {
            if (track->isEmbedded() == embedded) {
                track->setEnabled(true);
                return;
            }
        }
    }
}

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
        ++number;
        if (track->trackName() == externalName)
            track->setTrackName(QStringLiteral("%1 %2").arg(externalName).arg(number));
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
    buildEncodingMenu(m.encodingMenu, [this](QAction *item) { reopenSubtitleAction(item->data().toInt()); });
    // The encodings reopen the tracks: they follow the validation of that action.
    for (QAction *item : m.encodingMenu->actions()) {
        if (item->isSeparator())
            continue;
        setMenuItemAction(item, "reopenSubtitleAction", item->data().toInt());
        setMenuItemHandled(item);
    }
    updateSubtitleLanguageMenuItems();
}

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

void AppController::applySubtitleSettings()
{
    SubtitleAttributes a;
    a.mask = SubtitleAttributes::SettingsMask;
    a.fontName = _defaults.stringForKey(ZKey::SubtitleFontName);
    a.fontSize = _defaults.floatForKey(ZKey::SubtitleFontSize);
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

void AppController::letterBoxHeightAction(QAction *sender)
{
    const int tag = menuItemTag(sender);
    const bool known = (tag >= 0 && tag <= 3) || tag == AutomaticLetterBox;
    setLetterBoxHeight(known ? tag : int(_defaults.integerForKey(ZKey::LetterBoxHeight)));
}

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

void AppController::setSubtitleEnable(bool enable)
{
    if (!enable) {
        if (_movieView)
            _movieView->removeAllSubtitles();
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

void AppController::setLetterBoxHeight(int height)
{
    if (!_movieView)
        return;
    if (height >= 0 && height <= 3) {
        _movieView->setLetterBoxHeight(height);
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
    margin = std::clamp(margin, 0.0f, 50.0f);
    if (_movieView)
        _movieView->setSubtitleScreenMargin(margin);
    showMessage(ZLocalized("Subtitle Screen Margin") + formatted(" %.1f", margin));
}

void AppController::setSubtitleHMargin(float margin)
{
    SubtitleAttributes a;
    a.mask = SubtitleAttributes::HMarginMask;
    a.hMargin = std::clamp(margin, 0.0f, 10.0f);
    setSubtitleAttributes(a);
    showMessage(ZLocalized("HMargin") + formatted(" %.1f %%", a.hMargin));
}

void AppController::setSubtitleVMargin(float margin)
{
    SubtitleAttributes a;
    a.mask = SubtitleAttributes::VMarginMask;
    a.vMargin = std::clamp(margin, 0.0f, 10.0f);
    setSubtitleAttributes(a);
    showMessage(ZLocalized("VMargin") + formatted(" %.1f %%", a.vMargin));
}

void AppController::setSubtitleLineSpacing(float spacing)
{
    SubtitleAttributes a;
    a.mask = SubtitleAttributes::LineSpacingMask;
    a.lineSpacing = std::clamp(spacing, 0.0f, 10.0f);
    setSubtitleAttributes(a);
    showMessage(ZLocalized("Line Spacing") + formatted(" %.1f", a.lineSpacing));
}

QString AppController::stepItemTitle(int step, QAction *smaller, QAction *defaultItem, QAction *bigger) const
{
    const QAction *item = step < 0 ? smaller : step == 0 ? defaultItem : bigger;
    return item ? item->text() : QString();
}

float AppController::_changeSubtitleFontSize(int step)
{
    SubtitleAttributes a = subtitleAttributes(SubtitleAttributes::FontMask);
    const float size = step < 0 ? a.fontSize - 1 : step == 0 ? _defaults.floatForKey(ZKey::SubtitleFontSize)
                                                             : a.fontSize + 1;
    a.fontSize = std::clamp(size, 1.0f, 50.0f);
    setSubtitleAttributes(a);
    return a.fontSize;
}

void AppController::changeSubtitleFontSize(int step)
{
    const float size = _changeSubtitleFontSize(step);
    showMessage(stepItemTitle(step, _subtitleMenu.fontSizeSmallerMenuItem, _subtitleMenu.fontSizeDefaultMenuItem,
                              _subtitleMenu.fontSizeBiggerMenuItem) +
                formatted("\n%.1f", size));
}

float AppController::_changeSubtitleVMargin(int step)
{
    SubtitleAttributes a = subtitleAttributes(SubtitleAttributes::VMarginMask);
    const float margin = step < 0 ? a.vMargin - 1 : step == 0 ? _defaults.floatForKey(ZKey::SubtitleVMargin)
                                                              : a.vMargin + 1;
    a.vMargin = std::clamp(margin, 0.0f, 10.0f);
    setSubtitleAttributes(a);
    return a.vMargin;
}

void AppController::changeSubtitleVMargin(int step)
{
    const float margin = _changeSubtitleVMargin(step);
    showMessage(stepItemTitle(step, _subtitleMenu.vMarginSmallerMenuItem, _subtitleMenu.vMarginDefaultMenuItem,
                              _subtitleMenu.vMarginBiggerMenuItem) +
                formatted("\n%.1f", margin));
}

float AppController::_changeSubtitleSync(int step)
{
    SubtitleAttributes a = subtitleAttributes(SubtitleAttributes::SyncMask);
    a.subtitleSync = step < 0 ? a.subtitleSync - 0.5f : step == 0 ? 0.0f : a.subtitleSync + 0.5f;
    setSubtitleAttributes(a);
    return a.subtitleSync;
}

void AppController::changeSubtitleSync(int step)
{
    const float sync = _changeSubtitleSync(step);
    showMessage(stepItemTitle(step, _subtitleMenu.syncLaterMenuItem, _subtitleMenu.syncDefaultMenuItem,
                              _subtitleMenu.syncEarlierMenuItem) +
                formatted("\n%.1f ", sync) + ZLocalized("sec."));
}

void AppController::setSubtitlePosition(int position)
{
    if (position < 0 || position > 3)
        position = 4;
    SubtitleAttributes a;
    a.mask = SubtitleAttributes::VPositionMask;
    a.vPosition = position;
    setSubtitleAttributes(a);
    if (position < _subtitleMenu.positionItems.size())
        showMessage(_subtitleMenu.positionItems[position]->text());
    updateSubtitlePositionMenuItem();
    updateControlPanelSubtitleUI();
}

void AppController::changeSubtitlePosition()
{
    const int position = subtitleAttributes(SubtitleAttributes::VPositionMask).vPosition;
    setSubtitlePosition(position >= 4 ? 0 : position + 1);
}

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
        chosen = enabled == tracks.end() ? 0 : (int(enabled - tracks.begin()) + 1) % count;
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
    updateMovieViewSubtitles();
    updateSubtitleLanguageMenuItems();
}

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

void AppController::updateSubtitleLanguageMenuItems()
{
    QMenu *menu = _subtitleMenu.menu;
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        if (!item->property("subtitleLanguageItem").toBool())
            break;
        menu->removeAction(item);
        item->deleteLater();
    }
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
    const ZSubtitlePtr shown = _movieView ? _movieView->subtitle() : nullptr;
    if (QAction *item = _subtitleMenu.subtitle0MenuItem) {
        item->setText(plainMenuTitle(shown ? shown->UIName() : QStringLiteral("<%1>").arg(ZLocalized("None"))));
        item->setEnabled(bool(shown));
    }
    updateSubtitlePositionMenuItem();
    validateMenus();
    updateControlPanelSubtitleUI();
}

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
