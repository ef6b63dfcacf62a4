/*
 * Paints one playlist row as text lines of equal height. paint() fetches the row's item from the
 * model, fills the selection background and splits the cell: the top line goes to drawMovieURL(),
 * the rest to drawSubtitleURLs(). Both hand files to drawURL(), which puts the name to the right
 * of a fixed icon column and the icon inside it. A Look, built once per paint, carries the
 * selection, the application's activity and the palette down to drawString(), which picks the text
 * colour from them.
 */
#include "Interface/PlaylistMovieCell.h"

#include "Interface/PlaylistTableModel.h"
#include "Platform/FileSystemName.h"
#include "Platform/Localization.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>

namespace {

constexpr qreal iconColumnWidth = 20;
constexpr int iconSize = 16;

QIcon iconOfURL(const QUrl &url)
{
    // A URL that is not a local file gets a null icon, and drawIcon() then leaves the icon column
    // blank.
    if (!url.isLocalFile())
        return {};
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(url.toLocalFile()));
}

}

PlaylistMovieCell::PlaylistMovieCell(const PlaylistTableModel &model, QObject *parent)
    : QStyledItemDelegate(parent), _model(model)
{
}

void PlaylistMovieCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The item can be gone for a stale row. Returning here, before save(), keeps save() and
    // restore() paired.
    const PlaylistItemPtr item = _model.item(index.row());
    if (!item)
        return;
    const Look look{bool(option.state & QStyle::State_Selected),
                    QGuiApplication::applicationState() == Qt::ApplicationActive, option.palette};
    const QRectF frame = option.rect;
    painter->save();
    if (look.highlighted)
        painter->fillRect(frame, option.palette.brush(look.active ? QPalette::Active : QPalette::Inactive,
                                                      QPalette::Highlight));
    const qsizetype count = item->subtitleURLs().size();
    // lineCount() gives at least two lines, so a movie without subtitles still leaves half the
    // cell for the message. With three subtitle files and a height of 80 there are four lines of
    // 20: one for the movie, and 60 left for the subtitles.
    const float lineHeight = float(frame.height()) / float(lineCount(int(count)));
    drawMovieURL(*painter, item->movieURL(), QRectF(frame.x(), frame.y(), frame.width(), lineHeight), look);
    drawSubtitleURLs(*painter, item->subtitleURLs(),
                     QRectF(frame.x(), frame.y() + lineHeight, frame.width(), frame.height() - lineHeight), look);
    painter->restore();
}

void PlaylistMovieCell::drawMovieURL(QPainter &painter, const QUrl &url, const QRectF &rect, const Look &look) const
{
    drawURL(painter, url, rect, false, look);
}

void PlaylistMovieCell::drawSubtitleURLs(QPainter &painter, const QList<QUrl> &urls, const QRectF &rect,
                                         const Look &look) const
{
    if (urls.isEmpty()) {
        drawString(painter, ZLocalized("No Subtitle File"),
                   QRectF(rect.x() + iconColumnWidth, rect.y(), rect.width() - iconColumnWidth, rect.height()), true,
                   look);
        return;
    }
    // The list is not empty here, so the division is sound.
    const qreal lineHeight = rect.height() / qreal(urls.size());
    for (qsizetype i = 0; i < urls.size(); ++i)
        drawURL(painter, urls[i], QRectF(rect.x(), rect.y() + lineHeight * qreal(i), rect.width(), lineHeight), true,
                look);
}

void PlaylistMovieCell::drawURL(QPainter &painter, const QUrl &url, const QRectF &rect, bool isSubtitle,
                                const Look &look) const
{
    drawString(painter, FileSystemName::displayedFileName(url),
               QRectF(rect.x() + iconColumnWidth, rect.y(), rect.width() - iconColumnWidth, rect.height()), isSubtitle,
               look);
    drawIcon(painter, iconOfURL(url), QRectF(rect.x(), rect.y(), iconColumnWidth, rect.height()));
}

void PlaylistMovieCell::drawString(QPainter &painter, const QString &text, const QRectF &rect, bool isSubtitle,
                                   const Look &look) const
{
    QColor color;
    // The order matters: the highlight colour wins even for subtitles, but only while the
    // application is active. In an inactive application a selected subtitle stays dimmed and a
    // selected movie takes the normal text colour.
    if (look.highlighted && look.active)
        color = look.palette.color(QPalette::Active, QPalette::HighlightedText);
    else if (isSubtitle)
        color = look.palette.color(QPalette::Disabled, QPalette::Text);
    else if (look.highlighted)
        color = look.palette.color(QPalette::Active, QPalette::Text);
    else
        color = QColor::fromRgbF(1, 1, 1, 0.75f);
    painter.setPen(color);
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideMiddle, int(rect.width()));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void PlaylistMovieCell::drawIcon(QPainter &painter, const QIcon &icon, const QRectF &rect) const
{
    if (icon.isNull())
        return;
    // Centred in its column: with the column at x 0 to 20, the 16 pixel icon spans 2 to 18.
    const QRectF square(rect.center().x() - iconSize / 2.0, rect.center().y() - iconSize / 2.0, iconSize, iconSize);
    icon.paint(&painter, square.toRect());
}
