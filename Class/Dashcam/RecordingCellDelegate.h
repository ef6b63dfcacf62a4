#pragma once
// Draws each recording-table row through one TRTableCellView made once and
// filled for the row being drawn, as a view-based table reuses its cell.
#include <QImage>
#include <QStyledItemDelegate>
#include <memory>

class TRTableCellView;

class RecordingCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordingCellDelegate(QObject *parent = nullptr);
    ~RecordingCellDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setLabelFont(const QFont &font);

private:
    std::unique_ptr<TRTableCellView> _cell;
    QImage _highlight;
    // The row is drawn into this image first: a widget rendered straight
    // into the painter of another widget's paint event draws nothing on
    // screen. Made again only when the row size changes.
    mutable QImage _rowImage;
};
