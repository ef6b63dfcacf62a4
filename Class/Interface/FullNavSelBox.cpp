/*
 * Paints two decorations of the browser, both transparent to the mouse: the selection box and the
 * title. The box composes its three-part picture once, in the constructor, and later stretches it
 * to whatever size the widget has. The title measures its text on each paint and shares the width
 * between icon and name, shortening the name when both do not fit.
 */
#include "FullNavSelBox.h"

#include "Platform/ImageLoader.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

// The image is at least 1 by 1, because QPainter cannot paint on a null image, which an empty size
// would produce.
FullNavSelBox::FullNavSelBox(const QSize &size, QWidget *parent)
    : QWidget(parent), _bgImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(size);
    _bgImage.fill(Qt::transparent);
    const int height = _bgImage.height();
    const QImage left = loadNamedImage(QStringLiteral("FSNavSelBoxLeft"));
    const QImage center = loadNamedImage(QStringLiteral("FSNavSelBoxCenter"));
    const QImage right = loadNamedImage(QStringLiteral("FSNavSelBoxRight"));
    QPainter painter(&_bgImage);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Neither end may take more than half the width, so the centre cannot become negative: at
    // width 100, two ends of 60 are cut to 50 each and the centre gets 0.
    const int leftWidth = std::min(left.width(), _bgImage.width() / 2);
    const int rightWidth = std::min(right.width(), _bgImage.width() / 2);
    painter.drawImage(QRect(0, 0, leftWidth, height), left);
    painter.drawImage(QRect(_bgImage.width() - rightWidth, 0, rightWidth, height), right);
    painter.drawImage(QRect(leftWidth, 0, _bgImage.width() - leftWidth - rightWidth, height), center);
}

void FullNavSelBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Adds the picture's colours to those beneath, so black areas of the picture leave the rows
    // unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), _bgImage);
}

FullNavTitleView::FullNavTitleView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FullNavTitleView::setIcon(const QPixmap &icon, const QString &title)
{
    _icon = icon;
    _title = title;
    update();
}

void FullNavTitleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(1, int(width() * 60 / 640)));
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1));
    const QFontMetricsF metrics(font);
    double titleWidth = metrics.horizontalAdvance(_title);
    const double titleHeight = metrics.height();
    const double titleY = (height() - titleHeight) / 2;
    double titleX;
    if (!_icon.isNull()) {
        const double side = std::trunc(height());
        const double gap = std::trunc(0.15 * side);
        double groupWidth = side + gap + titleWidth;
        if (groupWidth > width()) {
            // Just the text gives way: at 400 by 100 the icon takes 100 and the gap 15, so a text
            // of 350 makes 465 and is cut by 65 to 285. The group then fills the width from 0.
            titleWidth -= groupWidth - width();
            groupWidth = width();
        }
        const double groupX = (width() - groupWidth) / 2;
        painter.drawPixmap(QRectF(groupX, (height() - side) / 2, side, side), _icon, _icon.rect());
        titleX = groupX + side + gap;
    } else {
        titleWidth = std::min(titleWidth, double(width()));
        titleX = (width() - titleWidth) / 2;
    }
    const QString shown = metrics.elidedText(_title, Qt::ElideRight, titleWidth);
    // The extra pixel leaves room for rounding, so the last letter is not clipped.
    painter.drawText(QRectF(titleX, titleY, titleWidth + 1, titleHeight), Qt::AlignLeft | Qt::AlignTop, shown);
}
