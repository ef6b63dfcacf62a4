#include "Interface/HUDWindow.h"

#include "Interface/CustomSegmentedControl.h"
#include "Interface/SkinStyle.h"
#include "Interface/WindowDrag.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace HUDLook {

QPainterPath bodyPath(const QSize &size, int stripHeight)
{
    // Strokes of width 1 sit on pixel centres.
    const QRectF r = QRectF(0, stripHeight, size.width(), size.height() - stripHeight).adjusted(0.5, 0.5, -0.5, -0.5);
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
    HUDWindowLook(QWidget *window, int stripHeight) : QObject(window), _window(window), _stripHeight(stripHeight) {}

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != _window)
            return false;
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(_window);
            HUDLook::paintBackground(painter, _window->size(), _stripHeight);
            return false;
        }
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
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
    WindowDrag _drag;
};

template <typename Class>
bool isExactly(const QWidget *widget)
{
    return widget->metaObject() == &Class::staticMetaObject;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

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

void initHUDWindow(QWidget *window, int stripHeight)
{
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAutoFillBackground(false);
    window->installEventFilter(new HUDWindowLook(window, stripHeight));
    window->update();
}

void initHUDSubviews(QWidget *view)
{
    restyle(view);
    if (auto *tabs = qobject_cast<QTabWidget *>(view)) {
        for (int i = 0; i < tabs->count(); ++i)
            initHUDSubviews(tabs->widget(i));
        return;
    }
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        initHUDSubviews(child);
}

HUDTableView::HUDTableView(QWidget *parent) : QTableView(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, HUDLook::hudTableBackground);
    palette.setColor(QPalette::Text, HUDLook::text);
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
    // Below the rows the press moves the window, as on its background.
    clearSelection();
    _drag.press(event->globalPosition().toPoint(), window()->frameGeometry().topLeft());
}

void HUDTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (const auto origin = _drag.dragged(event->globalPosition().toPoint()))
        window()->move(*origin);
    else
        QTableView::mouseMoveEvent(event);
}

void HUDTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (_drag.underWay())
        _drag.release();
    else
        QTableView::mouseReleaseEvent(event);
}
