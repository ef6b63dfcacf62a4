// The application controller's capture commands and aspect-ratio choice,
// and the movie menu that offers them: save and copy the current image (and
// their alternate forms, which take the other of the whole view and the
// picture alone), and the aspect-ratio modes of the open movie.
#include "AppController.h"

#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "PlaybackRules.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "ZMovieView.h"
#include "ZelvikSettingsKeys.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The aspect-ratio modes of a movie, by tag.
const char *const aspectRatioTitles[] = {"Auto", "Encoded Size", "4:3", "16:9", "1.85:1", "2.35:1"};

}

void AppController::setMovieViewCaptureSettings()
{
    _movieView->setFullScreenUnderScan(_defaults.floatForKey(ZKey::FullScreenUnderScan));
    _movieView->setViewDragAction(int(_defaults.integerForKey(ZKey::ViewDragAction)));
    _movieView->setCaptureFormat(int(_defaults.integerForKey(ZKey::CaptureFormat)));
    setIncludeLetterBoxOnCapture(_defaults.boolForKey(ZKey::IncludeLetterBoxOnCapture));
}

void AppController::buildMovieMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(ZLocalized("Movie"));
    QAction *save = menu->addAction(ZLocalized("Save Current Image"), this, [this] { saveCurrentImage(false); });
    save->setShortcut(Qt::CTRL | Qt::Key_S);
    _saveImageAlternateItem = menu->addAction(QString(), this, [this] { saveCurrentImage(true); });
    _saveImageAlternateItem->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QAction *copy = menu->addAction(ZLocalized("Copy"), this, [this] { copyCurrentImage(false); });
    copy->setShortcut(QKeySequence::Copy);
    _copyImageAlternateItem = menu->addAction(QString(), this, [this] { copyCurrentImage(true); });
    _copyImageAlternateItem->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    menu->addSeparator();
    // Until the menu bar has its own item for it.
    QAction *playlist = menu->addAction(ZLocalized("Playlist"), this, &AppController::playlistAction);
    playlist->setShortcut(Qt::CTRL | Qt::ALT | Qt::Key_L);
    menu->addSeparator();
    _aspectRatioMenu = menu->addMenu(ZLocalized("Aspect Ratio"));
    auto *group = new QActionGroup(_aspectRatioMenu);
    for (int tag = 0; tag < int(std::size(aspectRatioTitles)); ++tag) {
        QAction *item = _aspectRatioMenu->addAction(ZLocalized(aspectRatioTitles[tag]), this,
                                                    [this, tag] { aspectRatioAction(tag); });
        item->setData(tag);
        item->setCheckable(true);
        group->addAction(item);
    }
    // Until the whole menu bar is built in one place: the engine switch.
    menu->addSeparator();
    menu->addAction(_reopenWithMenuItem);
    connect(menu, &QMenu::aboutToShow, this, [this, save, copy] {
        const bool hasMovie = _movie != nullptr;
        updateAspectRatioMenu();
        for (QAction *item : {save, _saveImageAlternateItem, copy, _copyImageAlternateItem})
            item->setEnabled(hasMovie);
        for (QAction *item : _aspectRatioMenu->actions())
            item->setEnabled(hasMovie && (item->data().toInt() != 1 || _movie->displaySize() != _movie->encodedSize()));
    });
    setIncludeLetterBoxOnCapture(_defaults.boolForKey(ZKey::IncludeLetterBoxOnCapture));
}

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

void AppController::setAspectRatio(int mode)
{
    if (!_movie)
        return;
    _movie->setAspectRatio(mode);
    if (_aspectRatioMenu) {
        for (QAction *item : _aspectRatioMenu->actions()) {
            if (item->data().toInt() == mode)
                _movieView->setMessage(
                    ZPlayback::fillFormat("%@: %@", {_aspectRatioMenu->title().remove('&'), item->text()}));
        }
    }
    _movieView->updateMovieRect(true);
    updateAspectRatioMenu();
}

void AppController::updateAspectRatioMenu()
{
    if (!_aspectRatioMenu)
        return;
    for (QAction *item : _aspectRatioMenu->actions())
        item->setChecked(_movie && item->data().toInt() == _movie->aspectRatio());
}
