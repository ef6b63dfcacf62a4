/*
 * Draws the rows of a borrowed list and animates the selection. The widget is as tall as its
 * geometry helper makes it and is moved within the container, so scrolling is a change of
 * position, not of drawing offsets. A new list is placed at once; a changed selection slides the
 * view and the box together from where they stand. When the slide ends, a name too wide for its
 * row starts to scroll after a delay. Timers carry both animations, and a new list or slide
 * cancels them before it starts its own.
 */
#include "FullNavListView.h"

#include "FullNavGeometry.h"
#include "FullNavItemDrawing.h"
#include "FullNavSelBox.h"
#include "Platform/Localization.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace {

QRect interpolated(const QRect &from, const QRect &to, double progress)
{
    // Rounds to the nearest pixel rather than down: from 10 to 20 at progress 0.25 gives 12.5,
    // hence 13.
    const auto mix = [progress](int a, int b) { return int(std::lround(a + (b - a) * progress)); };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

}

FullNavListView::FullNavListView(QWidget *container, TimerScheduler &scheduler)
    : QWidget(container),
      _container(container),
      _scheduler(scheduler),
      _animationTimer(scheduler),
      _itemNameScrollStartTimer(scheduler),
      _itemNameScrollTimer(scheduler)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutInContainer();
}

FullNavListView::~FullNavListView() = default;

void FullNavListView::layoutInContainer()
{
    // The row height must be set first, because both rectangles below are computed from it.
    _itemHeight = FullNavGeometry::itemHeight(_container->height());
    setGeometry(calcViewRect());
    if (_selBox)
        _selBox->setGeometry(selBoxRect());
}

FullNavSelBox *FullNavListView::createSelBox(QWidget *boxParent)
{
    // The box picture is composed for one size, so a new row height needs a new box. _selBox has
    // to be assigned before selBoxRect is called, which returns an empty rectangle without it and
    // maps into its parent's coordinates.
    delete _selBox;
    _selBox = new FullNavSelBox(QSize(_container->width() + 2 * int(FullNavGeometry::selBoxHorizontalGrowth),
                                      int(_itemHeight + 2 * FullNavGeometry::selBoxVerticalGrowth)),
                                boxParent);
    _selBox->setGeometry(selBoxRect());
    _selBox->show();
    _selBox->raise();
    return _selBox;
}

// The list is not owned: the caller must pass another one, or null, before this view next uses a
// list that has been destroyed. The old list is not read here, so it may already be gone.
void FullNavListView::setNavList(const FullNavList *list)
{
    resetItemNameScroll();
    _animationTimer.cancel();
    _list = list;
    setGeometry(calcViewRect());
    update();
    if (_selBox) {
        _selBox->setGeometry(selBoxRect());
        _selBox->update();
    }
    // Comes after setGeometry, since the row's width decides whether the name is too wide.
    startItemNameScroll();
}

int FullNavListView::topIndex() const
{
    if (!_list)
        return 0;
    return FullNavGeometry::topIndex(_container->height(), _itemHeight, _list->selectedIndex(), _list->count());
}

QRect FullNavListView::calcViewRect() const
{
    const QSizeF size = _container->size();
    const int count = _list ? _list->count() : 0;
    const QRectF rect =
        FullNavGeometry::calcViewRect(size, _itemHeight, _list ? _list->selectedIndex() : -1, count);
    return FullNavGeometry::flipped(rect, size.height()).toRect();
}

QRect FullNavListView::selBoxRect() const
{
    if (!_list || _list->count() == 0 || !_selBox)
        return {};
    const QSizeF size = _container->size();
    const QRectF inContainer = FullNavGeometry::flipped(
        FullNavGeometry::selBoxRectInContainer(size, _itemHeight, _list->selectedIndex(), _list->count()),
        size.height());
    // The box is a sibling of the container, so the rectangle is shifted from the container's
    // coordinates into those of the box's parent.
    const QPoint offset = _container->mapTo(_selBox->parentWidget(), QPoint(0, 0));
    return inContainer.toRect().translated(offset);
}

// The selection must already have changed, as the targets are computed from it. Starting from the
// present geometry lets a slide begun during another one continue without a jump.
void FullNavListView::slideSelBox()
{
    resetItemNameScroll();
    _animationTimer.cancel();
    _slideViewFrom = geometry();
    _slideViewTo = calcViewRect();
    _slideBoxFrom = _selBox ? _selBox->geometry() : QRect();
    _slideBoxTo = selBoxRect();
    _slideStart = _scheduler.now();
    animationStep();
}

void FullNavListView::animationStep()
{
    // Progress follows the clock, not the number of frames, so late timers do not lengthen the
    // slide: 0.05 s after the start, 0.15 s of 0.2 s remain and progress is 0.25. The last wait is
    // cut to the time remaining.
    const double remaining = slideDuration - (_scheduler.now() - _slideStart);
    // Within a microsecond of the end counts as the end.
    const double progress = remaining <= 1e-6 ? 1.0 : 1.0 - remaining / slideDuration;
    setGeometry(interpolated(_slideViewFrom, _slideViewTo, progress));
    if (_selBox)
        _selBox->setGeometry(interpolated(_slideBoxFrom, _slideBoxTo, progress));
    if (progress >= 1)
        animationDidEnd();
    else
        _animationTimer.start(std::min(slideFrameInterval, remaining), [this] { animationStep(); });
}

void FullNavListView::animationDidEnd()
{
    _animationTimer.cancel();
    resetItemNameScroll();
    startItemNameScroll();
}

void FullNavListView::startItemNameScroll()
{
    updateNameScrollItem();
    if (!_nameScrollItem || !_list || _list->selectedItem() != _nameScrollItem)
        return;
    // The row is captured so that a delay begun for one item cannot start scrolling another that
    // has taken its place meanwhile.
    _itemNameScrollStartTimer.start(nameScrollDelay, [this, item = _nameScrollItem] {
        if (item != _nameScrollItem)
            return;
        _itemNameScrollSize = 0;
        _itemNameScrollTimer.start(nameScrollStep, [this] { scrollItemName(); });
    });
}

void FullNavListView::scrollItemName()
{
    if (!_nameScrollItem)
        return;
    // One pixel per step of 0.01 s, or about 100 pixels a second. Each step arms the next, so
    // cancelling the timer stops the chain, and just the name's rectangle is repainted.
    _itemNameScrollSize += 1;
    update(_itemNameScrollRect.toAlignedRect());
    _itemNameScrollTimer.start(nameScrollStep, [this] { scrollItemName(); });
}

void FullNavListView::resetItemNameScroll()
{
    _itemNameScrollStartTimer.cancel();
    _itemNameScrollTimer.cancel();
    _itemNameScrollSize = 0;
}

void FullNavListView::updateNameScrollItem()
{
    const FullNavItemPtr selected = _list ? _list->selectedItem() : nullptr;
    if (!selected) {
        _nameScrollItem.reset();
        return;
    }
    const FullNavRowGeometry row = fullNavRowGeometry(*selected, rowRect(_list->selectedIndex()), rowFont());
    // nameSize is the full width of the text and nameRect the room it gets; a name that fits needs
    // no scrolling.
    if (row.nameRect.width() >= row.nameSize.width()) {
        _nameScrollItem.reset();
        return;
    }
    if (_nameScrollItem != selected) {
        _nameScrollItem = selected;
        _itemNameScrollRect = row.nameRect;
    }
}

QFont FullNavListView::rowFont() const
{
    QFont font = this->font();
    font.setBold(true);
    // The font grows with the view: a width of 1280 gives 76 pixels. The lower bound matters
    // because Qt rejects a pixel size of zero, which a very narrow view would give.
    font.setPixelSize(std::max(1, int(width() * 38 / 640)));
    return font;
}

QRectF FullNavListView::rowRect(int index) const
{
    return {0, index * _itemHeight, double(width()), _itemHeight};
}

void FullNavListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QFont font = rowFont();
    painter.setFont(font);
    if (!_list || _list->count() == 0) {
        const QString text = ZLocalized("No movie file");
        const QFontMetricsF metrics(font);
        painter.setPen(QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1));
        // drawText at a point takes the baseline, so the ascent is added to put the top of the
        // text a third of the way down.
        painter.drawText(QPointF((width() - metrics.horizontalAdvance(text)) / 2, height() / 3.0 + metrics.ascent()),
                         text);
        return;
    }
    for (int i = 0; i < _list->count(); ++i) {
        const QRectF row = rowRect(i);
        if (!row.intersects(event->rect()))
            continue;
        const bool selected = i == _list->selectedIndex();
        const FullNavRowGeometry drawn =
            drawFullNavItem(painter, *_list->itemAtIndex(i), row, font, selected, selected ? _itemNameScrollSize : 0);
        // A clipped name fades to black over one row height at its right end, and at its left end
        // too once it has scrolled, since before that its beginning is fully visible.
        if (selected && drawn.nameRect.width() < drawn.nameSize.width()) {
            const double h = _itemHeight;
            const auto fade = [&](const QRectF &area, QPointF from, QPointF to) {
                QLinearGradient gradient(from, to);
                gradient.setColorAt(0, QColor(0, 0, 0, 255));
                gradient.setColorAt(1, QColor(0, 0, 0, 0));
                painter.fillRect(area, gradient);
            };
            if (_itemNameScrollSize > 0)
                fade(QRectF(drawn.nameRect.x(), row.y(), h, h), QPointF(drawn.nameRect.x(), 0),
                     QPointF(drawn.nameRect.x() + h, 0));
            const double right = drawn.nameRect.right();
            fade(QRectF(right - h, row.y(), h, h), QPointF(right, 0), QPointF(right - h, 0));
        }
    }
    drawFades(painter);
}

// Needs a list, which paintEvent ensures by returning early without one.
void FullNavListView::drawFades(QPainter &painter)
{
    const double h = _itemHeight;
    // The container's area in this view's coordinates: with y() at -100 and a container 500 high,
    // it runs from 100 to 600.
    const QRectF visible = QRectF(rect()).intersected(QRectF(QPointF(-x(), -y()), QSizeF(_container->size())));
    if (_list->count() * h <= visible.height())
        return;
    // Black at the cut edge, transparent one row further in. Taking the smaller of the two values
    // gives the top of the band for either direction.
    const auto fade = [&](double edge, double inner) {
        QLinearGradient gradient(QPointF(0, edge), QPointF(0, inner));
        gradient.setColorAt(0, QColor(0, 0, 0, 255));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRectF(visible.x(), std::min(edge, inner), visible.width(), h), gradient);
    };
    // A negative position means rows are cut off above; the test below finds rows cut off beneath
    // the container.
    if (y() < 0)
        fade(visible.top(), visible.top() + h);
    if (y() + height() > _container->height())
        fade(visible.bottom(), visible.bottom() - h);
}
