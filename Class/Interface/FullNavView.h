#pragma once
// The full-screen movie browser: a title and the list of the open folder's
// movies and sub-folders, over the right half of a full-screen window; the
// selected movie is previewed muted in the left half once the selection has
// rested for half a second. Arrows move the selection, Space, Return and
// Enter open the folder or play the movie over the whole window, Escape
// goes back (movie, then folder) and at the root ends the navigation.
// Folders are listed on a worker thread; the view keeps answering.
#include "FullNavList.h"
#include "Platform/TimerScheduler.h"
#include "Platform/WorkerThread.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class FullNavDelegate;
class FullNavListView;
class FullNavTitleView;
class ZMovieView;

class FullNavView : public QWidget {
public:
    static constexpr double previewDelay = 0.5;
    static constexpr double upDownRepeatInterval = 0.02;

    // movieView belongs to the window that hosts this view.
    FullNavView(FullNavDelegate &delegate, ZMovieView *movieView, TimerScheduler &scheduler, QWidget *parent);
    ~FullNavView() override;

    void initListRoot();
    void addNavListWithParentItem(const FullNavItemPtr &parentItem, FullNavItems items);
    void removeLastNavList();
    // The level shown (none until the root is listed) and the depth.
    const FullNavList *currentList() const;
    int levelCount() const { return int(_listArray.size()); }
    bool isListing() const { return _listing.isBusy(); }

    void selectUpper();
    void selectLower();
    void selectMovie(const QUrl &url);
    void openCurrent();
    bool closeCurrent();
    bool canCloseCurrent() const { return _listArray.size() > 1; }

    // The preview's place in the window's content, for the open movie (which
    // it mutes) or a 640 x 360 one.
    QRect previewRect() const;
    bool isPreviewPending() const { return _previewTimer.isActive(); }

    FullNavListView *listView() const { return _listView; }
    FullNavTitleView *titleView() const { return _titleView; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateListUI();
    void selectionMoved();
    void openSubContents(const FullNavItemPtr &item);
    void closeSubContents();
    void openCurrentMovie(const FullNavItemPtr &item);
    void closeCurrentMovie();
    void showPreview();
    void timedPreview();
    void hidePreview();
    void endPreviewTimer() { _previewTimer.cancel(); }
    void openItem(const FullNavItem &item, std::optional<int> option);

    FullNavDelegate &_delegate;
    ZMovieView *_movieView;
    TimerScheduler &_scheduler;
    std::vector<std::unique_ptr<FullNavList>> _listArray;
    ScheduledTimer _previewTimer;
    FullNavTitleView *_titleView;
    QWidget *_listContainer;
    FullNavListView *_listView;
    std::optional<double> _lastUpDownKeyTime;
    WorkerThread _listing;
};
