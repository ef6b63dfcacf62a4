/*
 * Gives ordinary Qt widgets a dark translucent look without subclassing the window. An event
 * filter, owned by the window, paints the background ahead of the window's own painting and turns
 * mouse events that reach the window into moves. The path functions supply the outlines it fills,
 * and a change of strip height finds the filter again among the window's children. Restyling is a
 * separate recursive walk that touches only the controls existing when it runs. The table class
 * sends presses below its rows to the window, where the same filter picks them up.
 */
#include "Interface/HUDWindow.h"

#include "Interface/CustomSegmentedControl.h"
#include "Interface/SkinStyle.h"
#include "Interface/WindowDrag.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace HUDLook {

// Starts at the middle of the bottom edge and runs counterclockwise; arcTo draws the straight line
// to each arc's start by itself. For a 200 x 100 window with a strip of 19, the outline spans x
// 0.5 to 199.5 and y 19.5 to 99.5.
QPainterPath bodyPath(const QSize &size, int stripHeight)
{
    // Strokes of width 1 sit on pixel centres.
    const QRectF r = QRectF(0, stripHeight, size.width(), size.height() - stripHeight).adjusted(0.5, 0.5, -0.5, -0.5);
    // arcTo takes the box of the whole circle, so the radius is doubled: 6 gives a box 12 wide.
    const qreal d = 2 * cornerRadius;
    QPainterPath path;
    path.moveTo(r.center().x(), r.bottom());
    path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 270, 90);
    path.lineTo(r.topRight());
    path.lineTo(r.topLeft());
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 180, 90);
    path.closeSubpath();
    return path;
}

// With a height of 19 the lower edge lies at y 18.5, one pixel row above the body's top edge at
// 19.5, so the two outlines touch without covering each other.
QPainterPath stripPath(const QSize &size, int stripHeight)
{
    QPainterPath path;
    if (stripHeight <= 0)
        return path;
    const QRectF r = QRectF(0, 0, size.width(), stripHeight).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal d = 2 * cornerRadius;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.bottomRight());
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 0, 90);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
    path.closeSubpath();
    return path;
}

void paintBackground(QPainter &painter, const QSize &size, int stripHeight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces pixels, alpha included. Under the default mode the transparent fill
    // would change nothing, and what was in the corners outside the rounding would stay.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(), size), Qt::transparent);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(background);
    painter.drawPath(bodyPath(size, stripHeight));
    if (stripHeight > 0) {
        painter.setBrush(strip);
        painter.drawPath(stripPath(size, stripHeight));
    }
    painter.restore();
}

}

namespace {

// Paints a HUD window's background and moves the window by it.
class HUDWindowLook : public QObject {
public:
    // The window is the parent, so the filter is deleted with it and _window stays valid for the
    // filter's whole life.
    HUDWindowLook(QWidget *window, int stripHeight, HUDDrag drag)
        : QObject(window), _window(window), _stripHeight(stripHeight), _dragsWindow(drag == HUDDrag::ByBackground)
    {
    }

    // Only stores the height; the caller has to ask the window for a repaint.
    void setStripHeight(int stripHeight) { _stripHeight = stripHeight; }

protected:
    // Returns false on every path, so the window still gets each event after the filter has acted
    // on it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != _window)
            return false;
        if (event->type() == QEvent::Paint) {
            // The painter's scope ends before the window's own paintEvent runs, which matters
            // because a widget can have only one active painter at a time.
            QPainter painter(_window);
            HUDLook::paintBackground(painter, _window->size(), _stripHeight);
            return false;
        }
        // Tested after the paint branch: a window that moves itself still gets its background from
        // here.
        if (!_dragsWindow)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The frame's corner is recorded because move() also places a top-level window by its
            // frame; using the client area's corner would make the window jump by the width of the
            // frame.
            if (mouse->button() == Qt::LeftButton)
                _drag.press(mouse->globalPosition().toPoint(), _window->frameGeometry().topLeft());
            return false;
        }
        case QEvent::MouseMove:
            if (const auto origin = _drag.dragged(static_cast<QMouseEvent *>(event)->globalPosition().toPoint()))
                _window->move(*origin);
            return false;
        case QEvent::MouseButtonRelease:
            _drag.release();
            return false;
        default:
            return false;
        }
    }

private:
    QWidget *_window;
    int _stripHeight;
    bool _dragsWindow;
    WindowDrag _drag;
};

template <typename Class>
bool isExactly(const QWidget *widget)
{
    // A subclass declared with Q_OBJECT has its own meta-object and does not match. HUDTableView
    // is thus not taken for a QTableView and keeps the palette its constructor set.
    return widget->metaObject() == &Class::staticMetaObject;
}

// Sets both roles because labels draw with WindowText and line edits with Text; the rest of the
// palette is kept.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// Labels and line edits match with their subclasses, the other classes only exactly. Flat push
// buttons are left as they are.
void restyle(QWidget *view)
{
    if (qobject_cast<QLabel *>(view) || qobject_cast<QLineEdit *>(view)) {
        setTextColor(view, HUDLook::text);
    } else if (isExactly<QGroupBox>(view)) {
        setTextColor(view, HUDLook::text);
    } else if (isExactly<QPushButton>(view)) {
        if (!static_cast<QPushButton *>(view)->isFlat())
            SkinStyle::apply(view, QStringLiteral("HUD"));
    } else if (isExactly<QComboBox>(view) || isExactly<QSlider>(view)) {
        SkinStyle::apply(view, QStringLiteral("HUD"));
    } else if (isExactly<CustomSegmentedControl>(view)) {
        static_cast<CustomSegmentedControl *>(view)->setImageName(QStringLiteral("HUD"), HUDLook::text,
                                                                  HUDLook::selectedTitle);
    } else if (isExactly<QTableView>(view)) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, HUDLook::tableBackground);
        view->setPalette(palette);
    }
}

}

// Meant to be called once for a window, since each call installs a further filter.
void initHUDWindow(QWidget *window, int stripHeight, HUDDrag drag)
{
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAutoFillBackground(false);
    window->installEventFilter(new HUDWindowLook(window, stripHeight, drag));
    window->update();
}

void setHUDStripHeight(QWidget *window, int stripHeight)
{
    // The look class has no Q_OBJECT macro, so it is found by dynamic_cast rather than
    // qobject_cast. A window without the look is left untouched.
    for (QObject *child : window->children()) {
        if (auto *look = dynamic_cast<HUDWindowLook *>(child)) {
            look->setStripHeight(stripHeight);
            window->update();
        }
    }
}

// Timers and other events are handled while the nested loop runs, so the window may be gone on
// return; a caller must not count on its pointer still being valid.
void fadeWindow(QWidget *window, bool in, double seconds)
{
    const qreal target = in ? 1.0 : 0.0;
    if (seconds <= 0) {
        window->setWindowOpacity(target);
        return;
    }
    QPropertyAnimation animation(window, "windowOpacity");
    animation.setDuration(int(seconds * 1000));
    // Starts from the present opacity, so a half-faded window does not jump. The duration is not
    // shortened for the smaller distance.
    animation.setStartValue(window->windowOpacity());
    animation.setEndValue(target);
    QEventLoop loop;
    QObject::connect(&animation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    // The window may go while the loop runs: the animation goes with it.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    animation.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void initHUDSubviews(QWidget *view)
{
    restyle(view);
    // The pages are children of the tab widget's internal stack, so they are fetched by index.
    // Returning here keeps the walk away from the tab bar and the other internal widgets.
    if (auto *tabs = qobject_cast<QTabWidget *>(view)) {
        for (int i = 0; i < tabs->count(); ++i)
            initHUDSubviews(tabs->widget(i));
        return;
    }
    // Direct children only, as the recursion reaches the deeper ones; a full search would restyle
    // them once for each ancestor.
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        initHUDSubviews(child);
}

HUDTableView::HUDTableView(QWidget *parent) : QTableView(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, HUDLook::hudTableBackground);
    palette.setColor(QPalette::Text, HUDLook::text);
    // Keeps the palette's own selection colour and changes only its opacity.
    QColor selection = palette.color(QPalette::Highlight);
    selection.setAlphaF(0.8f);
    palette.setColor(QPalette::Highlight, selection);
    setPalette(palette);
}

void HUDTableView::mousePressEvent(QMouseEvent *event)
{
    if (indexAt(event->position().toPoint()).isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    // Below the rows the press, and the drag it starts, go to the window,
    // which moves as by its background.
    clearSelection();
    // Decides for the whole gesture: moves go to the window until the release, even when the
    // pointer passes over rows.
    _passingToWindow = true;
    passToWindow(event);
}

void HUDTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (_passingToWindow)
        passToWindow(event);
    else
        QTableView::mouseMoveEvent(event);
}

void HUDTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!_passingToWindow) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    _passingToWindow = false;
    passToWindow(event);
}

// The copy carries a position in the window's coordinates: with the window's origin at (100, 100),
// a pointer at (150, 400) becomes (50, 300). sendEvent delivers before returning, so a copy on the
// stack is enough.
void HUDTableView::passToWindow(QMouseEvent *event)
{
    QWidget *target = window();
    QMouseEvent copy(event->type(), target->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                     event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                     event->pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
}
