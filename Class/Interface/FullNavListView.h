#pragma once
// The list of one level of the full-screen browser, inside a clipping
// container: ten rows to the container's height, white names on black,
// fades where rows are cut off, a selection box (a sibling of the
// container) that slides to the selected row in 0.2 s, and a selected name
// wider than its row that scrolls sideways 1 s after the selection settles.
// Every timer and the slide run on the given scheduler.
#include "FullNavList.h"
#include "Platform/TimerScheduler.h"

#include <QWidget>

class FullNavSelBox;

class FullNavListView : public QWidget {
public:
    static constexpr double slideDuration = 0.2;
    static constexpr double slideFrameInterval = 1.0 / 60;
    static constexpr double nameScrollDelay = 1.0;
    static constexpr double nameScrollStep = 0.01;

    FullNavListView(QWidget *container, TimerScheduler &scheduler);
    ~FullNavListView() override;

    // Sizes the rows to the container (a tenth of its height).
    void layoutInContainer();
    // The box, a child of boxParent, kept above the container.
    FullNavSelBox *createSelBox(QWidget *boxParent);
    FullNavSelBox *selBox() const { return _selBox; }

    void setNavList(const FullNavList *list);
    const FullNavList *navList() const { return _list; }
    double itemHeight() const { return _itemHeight; }
    int topIndex() const;
    // In the container's coordinates.
    QRect calcViewRect() const;
    // In the coordinates of the box's parent.
    QRect selBoxRect() const;

    void slideSelBox();
    bool isSliding() const { return _animationTimer.isActive(); }

    void startItemNameScroll();
    void resetItemNameScroll();
    // The selected item whose name is wider than its row, and its offset.
    const FullNavItem *nameScrollItem() const { return _nameScrollItem.get(); }
    double itemNameScrollSize() const { return _itemNameScrollSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont rowFont() const;
    QRectF rowRect(int index) const;
    // Makes the selected item the scrolling one when its name is wider
    // than its row, and forgets the scrolling item otherwise.
    void updateNameScrollItem();
    void animationStep();
    void animationDidEnd();
    void scrollItemName();
    void drawFades(QPainter &painter);

    QWidget *_container;
    TimerScheduler &_scheduler;
    const FullNavList *_list = nullptr;
    double _itemHeight = 0;
    FullNavSelBox *_selBox = nullptr;
    // The running slide: where both views started, where they go, and when.
    ScheduledTimer _animationTimer;
    QRect _slideViewFrom, _slideViewTo, _slideBoxFrom, _slideBoxTo;
    double _slideStart = 0;
    FullNavItemPtr _nameScrollItem;
    double _itemNameScrollSize = 0;
    QRectF _itemNameScrollRect;
    ScheduledTimer _itemNameScrollStartTimer;
    ScheduledTimer _itemNameScrollTimer;
};
