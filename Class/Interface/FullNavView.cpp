/*
 * Runs the browser as a stack of levels whose last entry is on show, and turns keys into moves,
 * opening and closing. Folder contents are listed through _listing, and a level is pushed when the
 * result arrives, so the stack is empty until the root is listed. A move restarts a delay, after
 * which the selected movie opens muted as a preview. Opening it hides this view and gives the
 * movie view the whole window. The hidden state thus marks that a movie is open, and the closing
 * and preview code depends on it.
 */
#include "FullNavView.h"

#include "FullNavDelegate.h"
#include "FullNavGeometry.h"
#include "FullNavListView.h"
#include "FullNavSelBox.h"
#include "Movie/ZMovie.h"
#include "Platform/ImageLoader.h"
#include "Platform/UserDefaults.h"
#include "Playlist/Playlist.h"
#include "Shared/ZelvikApp.h"
#include "View/ZMovieView.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <typeinfo>

namespace {

// The open movie is the one of the row: a preview of an earlier selection
// (the selection moved less than the preview delay ago) is not.
bool isMovieOfItem(const ZMovie *movie, const FullNavItem &item)
{
    if (!movie)
        return false;
    if (const auto *file = dynamic_cast<const FullNavFileItem *>(&item))
        return movie->url().toLocalFile() == file->path();
    if (const auto *url = dynamic_cast<const FullNavURLItem *>(&item))
        return movie->url() == url->URL();
    // Folder rows match no movie.
    return false;
}

}

FullNavView::FullNavView(FullNavDelegate &delegate, ZMovieView *movieView, TimerScheduler &scheduler,
                         QWidget *parent)
    : QWidget(parent),
      _delegate(delegate),
      _movieView(movieView),
      _scheduler(scheduler),
      _previewTimer(scheduler),
      _titleView(new FullNavTitleView(this)),
      _listContainer(new QWidget(this))
{
    setFocusPolicy(Qt::StrongFocus);
    _listView = new FullNavListView(_listContainer, scheduler);
    // Created after the list container, so the box, a child of this view, is stacked above the
    // rows.
    _listView->createSelBox(this);
    _listArray.reserve(4);
    initListRoot();
}

FullNavView::~FullNavView() = default;

void FullNavView::resizeEvent(QResizeEvent *)
{
    // The container and title get their sizes first, because the list view measures the container
    // for its row height.
    const FullNavGeometry::ViewLayout layout = FullNavGeometry::viewLayout(size());
    _listContainer->setGeometry(FullNavGeometry::flipped(layout.container, height()).toRect());
    _titleView->setGeometry(FullNavGeometry::flipped(layout.title, height()).toRect());
    _listView->layoutInContainer();
    // The box is made at the size of a row of the new height.
    _listView->createSelBox(this);
    // Places the rows and box for the new size and ends a running slide, whose rectangles belong
    // to the old one. The list is null while the root is still being listed.
    _listView->setNavList(currentList());
}

void FullNavView::initListRoot()
{
    const FullNavRoot::Plan plan = FullNavRoot::planFromSettings(UserDefaults::standard());
    // The shared vector carries the rows from the listing step to the completion step. The plan is
    // copied into the first step, which therefore touches neither this view nor the settings
    // object.
    auto items = std::make_shared<FullNavItems>();
    _listing.start([plan, items] { *items = FullNavRoot::rootItems(plan); },
                   [this, items] { addNavListWithParentItem(nullptr, std::move(*items)); });
}

void FullNavView::addNavListWithParentItem(const FullNavItemPtr &parentItem, FullNavItems items)
{
    _listArray.push_back(std::make_unique<FullNavList>(parentItem, std::move(items)));
    updateListUI();
}

void FullNavView::removeLastNavList()
{
    // The root level stays, so updateListUI still finds a list.
    if (_listArray.size() <= 1)
        return;
    _listArray.pop_back();
    updateListUI();
}

const FullNavList *FullNavView::currentList() const
{
    return _listArray.empty() ? nullptr : _listArray.back().get();
}

// Needs at least one level, since the list is dereferenced unchecked; it is called after a push,
// or after a pop that leaves one.
void FullNavView::updateListUI()
{
    const FullNavList *list = currentList();
    if (const FullNavItemPtr &parent = list->parentItem()) {
        QPixmap icon;
        // typeid matches the exact class, so an item of a derived folder class keeps the null icon
        // and the title view centres its name alone.
        if (typeid(*parent) == typeid(FullNavDirectoryItem)) {
            const QString path = static_cast<const FullNavDirectoryItem &>(*parent).path();
            icon = QFileIconProvider().icon(QFileInfo(path)).pixmap(256);
        }
        _titleView->setIcon(icon, parent->nameWithoutLinkMarker());
    } else {
        _titleView->setIcon(loadNamedPixmap(QStringLiteral("Zelvik"), QSize(256, 256)), ZApp::localizedAppName());
    }
    _listView->setNavList(list);
    showPreview();
}

void FullNavView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const double now = _scheduler.now();
        // Limits how fast a held arrow key moves. Time counts from the last accepted press, even
        // one that moved nothing at an end of the list, and releasing the key clears it so that
        // separate quick taps all count.
        if (!_lastUpDownKeyTime || now - *_lastUpDownKeyTime >= upDownRepeatInterval) {
            if (event->key() == Qt::Key_Up)
                selectUpper();
            else
                selectLower();
            _lastUpDownKeyTime = now;
        }
        break;
    }
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        openCurrent();
        break;
    case Qt::Key_Escape:
        // Escape undoes one step at a time; the browser ends when there is no step left to undo.
        if (!closeCurrent())
            _delegate.endFullNavigation();
        break;
    default:
        break;
    }
}

void FullNavView::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats as releases and presses marked as repeats.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !event->isAutoRepeat())
        _lastUpDownKeyTime.reset();
}

void FullNavView::selectUpper()
{
    if (!_listArray.empty() && _listArray.back()->selectUpper())
        selectionMoved();
}

void FullNavView::selectLower()
{
    if (!_listArray.empty() && _listArray.back()->selectLower())
        selectionMoved();
}

// Restarting the preview delay on every move means that rows passed quickly open no movie. The
// name scroll stopped here starts again when the slide ends.
void FullNavView::selectionMoved()
{
    _listView->resetItemNameScroll();
    showPreview();
    _listView->slideSelBox();
}

void FullNavView::selectMovie(const QUrl &url)
{
    if (_listArray.empty())
        return;
    FullNavList &list = *_listArray.back();
    for (int i = 0; i < list.count(); ++i) {
        const auto *file = dynamic_cast<const FullNavFileItem *>(list.itemAtIndex(i).get());
        // Matches file rows of the current level by path; without a match the selection stays as
        // it is.
        if (!file || file->path() != url.path())
            continue;
        if (i != list.selectedIndex()) {
            list.selectAtIndex(i);
            selectionMoved();
        }
        return;
    }
}

void FullNavView::openCurrent()
{
    const FullNavList *list = currentList();
    const FullNavItemPtr item = list ? list->selectedItem() : nullptr;
    // While a folder is being listed nothing else opens, so two listings cannot overlap.
    if (!item || isListing())
        return;
    if (item->hasSubContents())
        openSubContents(item);
    else
        openCurrentMovie(item);
}

bool FullNavView::closeCurrent()
{
    // Goes from the innermost state outwards: an open movie, a listing in progress, then a folder
    // level. The listing of the root is not cancelled, because there is no level to fall back on,
    // and the result is then false.
    if (isHidden()) {
        closeCurrentMovie();
        return true;
    }
    if (isListing() && !_listArray.empty()) {
        // A folder still being listed opens no level.
        _listing.cancel();
        return true;
    }
    if (_listArray.size() > 1) {
        closeSubContents();
        return true;
    }
    return false;
}

void FullNavView::openSubContents(const FullNavItemPtr &item)
{
    endPreviewTimer();
    const FullNavListing listing = FullNavListing::fromSettings();
    auto items = std::make_shared<FullNavItems>();
    // The captured item keeps the folder row alive until its contents arrive; the present level
    // stays on show meanwhile.
    _listing.start([item, listing, items] { *items = item->subContents(listing); },
                   [this, item, items] { addNavListWithParentItem(item, std::move(*items)); });
}

void FullNavView::closeSubContents()
{
    hidePreview();
    removeLastNavList();
}

// A preview passes an option for the file's playlist, while a real opening uses the delegate's own
// default. The option has no effect on URLs, and folders are ignored.
void FullNavView::openItem(const FullNavItem &item, std::optional<int> option)
{
    if (const auto *file = dynamic_cast<const FullNavFileItem *>(&item)) {
        if (option)
            _delegate.openFile(file->path(), *option);
        else
            _delegate.openFile(file->path());
    } else if (const auto *url = dynamic_cast<const FullNavURLItem *>(&item)) {
        _delegate.openURL(url->URL());
    }
}

void FullNavView::openCurrentMovie(const FullNavItemPtr &item)
{
    endPreviewTimer();
    _listView->resetItemNameScroll();
    // Decided before hidePreview, which closes the movie and would make the answer false. A movie
    // already previewed is rewound and kept, so it need not be opened again.
    const bool previewed = isMovieOfItem(_delegate.movie(), *item);
    if (previewed) {
        _movieView->hide();
        _delegate.movie()->gotoBeginning();
    } else {
        hidePreview();
        // hidePreview does nothing when the movie view is hidden, so a movie still open behind it
        // is closed here.
        if (_delegate.movie())
            _delegate.closeMovie();
    }
    // Must follow hidePreview, which returns at once when this view is hidden.
    hide();
    _movieView->hideLogo();
    _movieView->setGeometry(window()->rect());
    _movieView->show();
    _movieView->raise();
    _movieView->setFocus();
    if (previewed) {
        // Undoes the muting that previewRect applied for the preview.
        _delegate.movie()->setMuted(false);
        _delegate.movie()->setRate(1.0f);
    } else {
        openItem(*item, std::nullopt);
    }
}

// The movie is not closed but becomes the preview again: it is stopped while the views change,
// muted, and set playing at the small size. Without a movie the movie view is hidden.
void FullNavView::closeCurrentMovie()
{
    if (ZMovie *movie = _delegate.movie()) {
        movie->setMuted(true);
        movie->setRate(0);
    }
    show();
    _movieView->setGeometry(previewRect());
    setFocus();
    _listView->startItemNameScroll();
    if (ZMovie *movie = _delegate.movie())
        movie->setRate(1.0f);
    else
        _movieView->hide();
}

void FullNavView::showPreview()
{
    endPreviewTimer();
    if (!isHidden())
        _previewTimer.start(previewDelay, [this] { timedPreview(); });
}

void FullNavView::timedPreview()
{
    endPreviewTimer();
    // The movie view may by now be in another window, where a preview must not move it.
    if (isHidden() || _movieView->window() != window())
        return;
    _movieView->setError(std::nullopt);
    const FullNavList *list = currentList();
    const FullNavItemPtr item = list ? list->selectedItem() : nullptr;
    if (!item)
        return;
    if (item->hasSubContents()) {
        hidePreview();
        return;
    }
    // The movie shown already (the selection came back to it) plays on.
    if (!isMovieOfItem(_delegate.movie(), *item))
        openItem(*item, Playlist::InsertWholeFolder);
    // Has to follow openItem, since the rectangle depends on the size of the open movie.
    _movieView->setGeometry(previewRect());
    _movieView->show();
}

void FullNavView::hidePreview()
{
    // The first test protects a movie opened from the browser: while this view is hidden, the
    // movie is not a preview and must stay open.
    if (isHidden() || _movieView->isHidden())
        return;
    _delegate.closeMovie();
    _movieView->setError(std::nullopt);
    _movieView->update();
    _movieView->hide();
}

QRect FullNavView::previewRect() const
{
    QSizeF size;
    if (ZMovie *movie = _delegate.movie()) {
        // Computing the rectangle also mutes the movie, which is how previews stay silent. Without
        // a movie the size stays invalid and is passed on like that.
        movie->setMuted(true);
        size = movie->displaySize();
    }
    return FullNavGeometry::previewRect(QRectF(window()->rect()), size).toRect();
}
