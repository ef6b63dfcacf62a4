/*
 * Puts off making the two extension arrows. For these, standardIcon returns at once with an icon
 * whose engine holds only a function; the first request to draw or measure it runs that function,
 * and the icon it gives serves all later requests. Other icons come straight from the proxied
 * style.
 */
#include "Interface/ApplicationStyle.h"

#include <QIconEngine>
#include <QPointer>

#include <functional>

namespace {

// An icon made by a function when it is first drawn or measured.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : _make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon takes the scale before the mode and state, unlike this method.
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Asked when a button measures itself: the style's own images are
    // there, so the answer needs no reading.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A copy made before first use makes its own icon later; one made afterwards shares the
    // finished icon.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &icon()
    {
        // The function itself marks whether the work is still to do, so even an empty icon is kept
        // and not asked for again.
        if (_make) {
            _icon = _make();
            _make = nullptr;
        }
        return _icon;
    }

    std::function<QIcon()> _make;
    QIcon _icon;
};

}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                     const QWidget *widget) const
{
    // A call with an option is answered at once, since the option may be gone by the time a
    // deferred icon is drawn.
    if (option || (standardIcon != SP_ToolBarHorizontalExtensionButton &&
                   standardIcon != SP_ToolBarVerticalExtensionButton))
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The arrows depend on the layout direction only.
    const QPointer<const ApplicationStyle> style(this);
    return QIcon(new DeferredIconEngine([style, standardIcon] {
        // The call names QProxyStyle because the override would return another deferred icon, and
        // drawing that would recurse without end. If the style has been deleted by then, the icon
        // is empty.
        return style ? style->QProxyStyle::standardIcon(standardIcon) : QIcon();
    }));
}
