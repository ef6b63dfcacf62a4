/*
 * Draws a button from pixmaps: a plain one, a lightened copy of it, and optionally one for the
 * pressed state. Pointer events, or a fresh test of the cursor position, feed setHovering, which
 * repaints only when the hover state flips; paintEvent then picks the pixmap. With state images,
 * the toggled signal swaps the plain image.
 */
#include "Interface/HoverButton.h"

#include "Platform/ImageLoader.h"

#include <QCursor>
#include <QPainter>

namespace {

QPixmap lightened(const QPixmap &image)
{
    if (image.isNull())
        return {};
    QPixmap light = image;
    QPainter painter(&light);
    // SourceAtop keeps the image's own alpha, so the white veil falls only on its visible parts.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(light.rect(), QColor(255, 255, 255, 40));
    return light;
}

}

HoverButton::HoverButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void HoverButton::setImageName(const QString &name)
{
    _imageName = name;
    setImage(loadNamedPixmap(name));
}

// A new picture also replaces the hover image, so a hover image of one's own has to be set after
// this call.
void HoverButton::setImage(const QPixmap &image)
{
    // The same picture again (the image cache hands out one copy of each
    // name) changes nothing, and its lightened copy need not be made anew.
    if (!_image.isNull() && image.cacheKey() == _image.cacheKey())
        return;
    _image = image;
    _hoverImage = lightened(image);
    update();
}

void HoverButton::setPressedImageName(const QString &name)
{
    _pressedImageName = name;
    _pressedImage = loadNamedPixmap(name);
    update();
}

void HoverButton::setStateImageNames(const QString &checkedName, const QString &uncheckedName)
{
    _checkedImageName = checkedName;
    _uncheckedImageName = uncheckedName;
    setCheckable(true);
    // The unique connection keeps a repeated call from connecting twice. The direct call below is
    // needed because toggled is not emitted for the state the button already has.
    connect(this, &QAbstractButton::toggled, this, &HoverButton::showStateImage, Qt::UniqueConnection);
    showStateImage();
}

void HoverButton::showStateImage()
{
    setImageName(isChecked() ? _checkedImageName : _uncheckedImageName);
}

void HoverButton::updateHoverImage()
{
    setHovering(rect().contains(mapFromGlobal(QCursor::pos())));
}

QSize HoverButton::sizeHint() const
{
    return _image.isNull() ? QSize(32, 32) : _image.deviceIndependentSize().toSize();
}

void HoverButton::setHovering(bool inside)
{
    // The hover image shows only in the active window, for an enabled button.
    const bool hovering = inside && isEnabled() && window()->isActiveWindow();
    if (hovering != _hovering) {
        _hovering = hovering;
        update();
    }
}

void HoverButton::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent *event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void HoverButton::paintEvent(QPaintEvent *)
{
    const bool pressedImage = isDown() && !_pressedImage.isNull();
    // The pressed image goes before the hover image, and that before the plain one.
    const QPixmap &shown = pressedImage ? _pressedImage : _hovering && !_hoverImage.isNull() ? _hoverImage : _image;
    if (shown.isNull())
        return;
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.4);
    // Centres by logical size: a 64-pixel image at ratio 2 counts as 32, so in a button 48 wide it
    // starts at 8.
    const QSize size = shown.deviceIndependentSize().toSize();
    const QPoint origin((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(origin, shown);
    if (isDown() && !pressedImage) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(QRect(origin, size), QColor(0, 0, 0, 70));
    }
}
