// The application controller's capture commands and aspect-ratio choice,
// and the movie menu that offers them: save and copy the current image (and
// their alternate forms, which take the other of the whole view and the
// picture alone), the aspect-ratio modes of the open movie, the movie size
// and screen-mode items (their commands: AppController_Screen.cpp), and the
// audio tracks.
#include "AppController.h"

#include "MainWindow.h"
#include "MenuItem.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "PlaybackRules.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The aspect-ratio modes of a movie, by tag.
const char *const aspectRatioTitles[] = {"Auto", "Encoded Size", "4:3", "16:9", "1.85:1", "2.35:1"};

}

// Copies the stored capture and drag settings into the view, which must already exist because it
// is used without a null check.
void AppController::setMovieViewCaptureSettings()
{
    _movieView->setFullScreenUnderScan(_defaults.floatForKey(ZKey::FullScreenUnderScan));
    _movieView->setViewDragAction(int(_defaults.integerForKey(ZKey::ViewDragAction)));
    _movieView->setActivateOnDragging(_defaults.boolForKey(ZKey::ActivateOnDragging));
    _movieView->setCaptureFormat(int(_defaults.integerForKey(ZKey::CaptureFormat)));
    // This one goes through the controller's own setter, since the titles of the two alternate
    // menu items depend on the value as well as the view.
    setIncludeLetterBoxOnCapture(_defaults.boolForKey(ZKey::IncludeLetterBoxOnCapture));
    _movieView->removeStaleCaptureFiles();
}

// Builds the whole menu in display order. The alternate items start without a title, and the audio
// track items come last because their rebuild inserts them relative to what the menu already
// holds.
void AppController::buildMovieMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(ZLocalized("&Movie"));
    connectMenuItem(addMenuItem(menu, ZLocalized("Save Current Image"), "saveCurrentImage", 0, QKeySequence::Save),
                    this, [this] { saveCurrentImage(false); });
    // Ctrl+Shift+S is the sound-track rotation.
    _saveImageAlternateItem = addMenuItem(menu, QString(), "saveCurrentImage", 1,
                                          QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_S));
    setMenuItemAlternate(_saveImageAlternateItem, true);
    connectMenuItem(_saveImageAlternateItem, this, [this] { saveCurrentImage(true); });
    connectMenuItem(addMenuItem(menu, ZLocalized("Copy"), "copy", 0, QKeySequence::Copy), this,
                    [this] { copyCurrentImage(false); });
    _copyImageAlternateItem =
        addMenuItem(menu, QString(), "copy", 1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    setMenuItemAlternate(_copyImageAlternateItem, true);
    connectMenuItem(_copyImageAlternateItem, this, [this] { copyCurrentImage(true); });
    menu->addSeparator();
    _aspectRatioMenu = menu->addMenu(ZLocalized("Aspect Ratio"));
    // An action group is exclusive by default, so checking one mode unchecks the previous one. The
    // submenu is its parent and deletes it.
    auto *group = new QActionGroup(_aspectRatioMenu);
    // The index in the title table is also the mode number handed to the movie: "16:9" is entry 3,
    // so choosing it ends in setAspectRatio(3). Reordering the titles would change what each item
    // does.
    for (int tag = 0; tag < int(std::size(aspectRatioTitles)); ++tag) {
        QAction *item = addMenuItem(_aspectRatioMenu, ZLocalized(aspectRatioTitles[tag]), "aspectRatioAction", tag);
        connectMenuItem(item, this, [this, tag] { aspectRatioAction(tag); });
        item->setCheckable(true);
        group->addAction(item);
    }
    buildScreenModeItems(menu);
    menu->addSeparator();
    // The menu must be set before the next call, which returns early without one. No old track
    // items are found on this first run, so the new ones go at the end; later runs put them back
    // in the same place.
    setMovieMenu(menu);
    updateAudioTrackMenuItems();
    // The check mark is brought up to date each time the menu opens, as the open movie may have
    // changed since.
    connect(menu, &QMenu::aboutToShow, this, &AppController::updateAspectRatioMenu);
    // Gives the alternate items their first titles, so it has to follow the creation of both.
    setIncludeLetterBoxOnCapture(_defaults.boolForKey(ZKey::IncludeLetterBoxOnCapture));
}

void AppController::buildScreenModeItems(QMenu *menu)
{
    QMenu *size = menu->addMenu(ZLocalized("Movie Size"));
    int tag = 0;
    for (const char *title : {"Half Size", "Actual Size", "Double Size", "Fit to Screen"}) {
        // The shortcut follows the tag: Ctrl+0 is Half Size, Ctrl+1 Actual Size, Ctrl+2 Double
        // Size and Ctrl+3 Fit to Screen. The lambda captures the tag by value because the loop
        // goes on changing it.
        connectMenuItem(addMenuItem(size, ZLocalized(title), "movieSizeAction", tag,
                                    QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tag))),
                        this, [this, tag] { movieSizeAction(tag); });
        ++tag;
    }
    menu->addSeparator();
    connectMenuItem(addMenuItem(menu, ZLocalized("Full Screen"), "fullScreenAction", 0,
                                QKeySequence(Qt::CTRL | Qt::Key_F)),
                    this, [this] { fullScreenAction(); });
    // The fill modes by tag, the step to the next one, and last the
    // under-scan switch.
    _fullScreenFillMenu = menu->addMenu(ZLocalized("Full Screen Fill"));
    tag = 0;
    for (const char *title : {"Fit to Screen", "Fill Screen (Crop)", "Stretch to Screen"}) {
        QAction *item = addMenuItem(_fullScreenFillMenu, ZLocalized(title), "fullScreenFillAction", tag);
        item->setCheckable(true);
        connectMenuItem(item, this, [this, tag] { fullScreenFillAction(tag); });
        ++tag;
    }
    // The tag -1 lies outside the fill modes 0 to 2 and asks for the step to the next one.
    connectMenuItem(addMenuItem(_fullScreenFillMenu, ZLocalized("Next Full Screen Fill"), "fullScreenFillAction", -1,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)),
                    this, [this] { fullScreenFillAction(-1); });
    _fullScreenFillMenu->addSeparator();
    QAction *underScan = addMenuItem(_fullScreenFillMenu, ZLocalized("Full Screen Under Scan"),
                                     "fullScreenUnderScanAction", 3);
    underScan->setCheckable(true);
    // The state before the trigger toggled it.
    connectMenuItem(underScan, this, [this, underScan] { fullScreenUnderScanAction(!underScan->isChecked()); });
    connect(_fullScreenFillMenu, &QMenu::aboutToShow, this, &AppController::updateFullScreenFillMenu);
    connectMenuItem(addMenuItem(menu, ZLocalized("Desktop Background"), "desktopBackgroundAction", 0,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)),
                    this, [this] { desktopBackgroundAction(); });
    connectMenuItem(addMenuItem(menu, ZLocalized("Full Screen Navigation"), "fullNavigationAction", 0,
                                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)),
                    this, [this] { fullNavigationAction(); });
}

// Either the view or the menu items may not exist yet. Both the view setup and the menu building
// call this with the stored setting, so whichever comes later still gets it.
void AppController::setIncludeLetterBoxOnCapture(bool include)
{
    if (_movieView)
        _movieView->setIncludeLetterBoxOnCapture(include);
    // The alternate items offer the opposite of the setting.
    if (_saveImageAlternateItem)
        _saveImageAlternateItem->setText(ZLocalized(include ? "Save Current Image (Excluding Letter Box)"
                                                            : "Save Current Image (Including Letter Box)"));
    if (_copyImageAlternateItem)
        _copyImageAlternateItem->setText(
            ZLocalized(include ? "Copy (Excluding Letter Box)" : "Copy (Including Letter Box)"));
}

void AppController::saveCurrentImage(bool alternative)
{
    if (_movie) {
        _movieView->saveCurrentImage(alternative);
        return;
    }
    // Saving without a movie tells the user so, while copying without one silently does nothing.
    openStringTableSheet("msg_no_file_is_currently_played");
}

void AppController::copyCurrentImage(bool alternative)
{
    if (_movie)
        _movieView->copyCurrentImage(alternative);
}

void AppController::aspectRatioAction(int tag)
{
    setAspectRatio(tag);
}

// The movie takes the mode first, because the menu update at the end reads it back from the movie.
// Without a movie nothing changes, and a mark set by the click is cleared when the movie menu next
// opens.
void AppController::setAspectRatio(int mode)
{
    if (!_movie)
        return;
    _movie->setAspectRatio(mode);
    if (_aspectRatioMenu) {
        // The item whose tag equals the mode supplies the message text: mode 3 gives "Aspect
        // Ratio: 16:9" in untranslated form. The ampersand marks the keyboard mnemonic in a menu
        // title and is removed from a copy only. A mode with no item shows no message.
        for (QAction *item : _aspectRatioMenu->actions()) {
            if (menuItemTag(item) == mode)
                _movieView->setMessage(
                    ZPlayback::fillFormat("%@: %@", {_aspectRatioMenu->title().remove('&'), item->text()}));
        }
    }
    // The window is resized only in normal window mode; the picture rectangle is updated in every
    // mode.
    if (!isFullScreen() && !isDesktopBackground())
        resizeWithMagnification(1.0f);
    _movieView->updateMovieRect(true);
    updateAspectRatioMenu();
}

void AppController::updateAspectRatioMenu()
{
    if (!_aspectRatioMenu)
        return;
    // Without a movie the test is false for each item, so no mode stays checked.
    for (QAction *item : _aspectRatioMenu->actions())
        item->setChecked(_movie && menuItemTag(item) == _movie->aspectRatio());
}
