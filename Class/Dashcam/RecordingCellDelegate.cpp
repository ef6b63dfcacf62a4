#include "Dashcam/RecordingCellDelegate.h"

#include "Dashcam/RecordingTableModel.h"
#include "Interface/TRTableCellView.h"
#include "Platform/ImageLoader.h"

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
    _cell->setRow(index.data(RecordingTableModel::IconRole).value<QImage>(),
                  index.data(RecordingTableModel::LabelRole).toString(),
                  current ? _highlight : QImage());
    painter->save();
    _cell->render(painter, option.rect.topLeft(), QRegion(), QWidget::DrawChildren);
    painter->restore();
}

QSize RecordingCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), TRTableCellView::kRowHeight);
}
