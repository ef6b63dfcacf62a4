#include "Dashcam/RecordingCellDelegate.h"

#include "Dashcam/RecordingTableModel.h"
#include "Interface/TRTableCellView.h"
#include "Platform/ImageLoader.h"

#include <QLabel>
#include <QPainter>

RecordingCellDelegate::RecordingCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent), _cell(std::make_unique<TRTableCellView>()),
      _highlight(loadNamedImage(QStringLiteral("list_on")))
{
}

RecordingCellDelegate::~RecordingCellDelegate() = default;

void RecordingCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const bool current = index.data(RecordingTableModel::CurrentRole).toBool();
    _cell->resize(option.rect.size());
    // The row is drawn in the colours of the table it stands in; every role
    // is marked as set, or the cell would fall back to the default colours.
    if (_cell->palette() != option.palette) {
        QPalette palette = option.palette;
        palette.setResolveMask(~QPalette::ResolveMask(0));
        _cell->setPalette(palette);
    }
    _cell->setRow(index.data(RecordingTableModel::IconRole).value<QImage>(),
                  index.data(RecordingTableModel::LabelRole).toString(),
                  current ? _highlight : QImage());
    const qreal scale = painter->device()->devicePixelRatioF();
    const QSize pixels = option.rect.size() * scale;
    if (_rowImage.size() != pixels) {
        _rowImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        _rowImage.setDevicePixelRatio(scale);
    }
    _rowImage.fill(Qt::transparent);
    _cell->render(&_rowImage, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->drawImage(option.rect.topLeft(), _rowImage);
}

QSize RecordingCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // As wide as the list makes it: the rows never scroll sideways.
    return QSize(1, TRTableCellView::kRowHeight);
}

void RecordingCellDelegate::setLabelFont(const QFont &font)
{
    _cell->mTxfLabel()->setFont(font);
}
