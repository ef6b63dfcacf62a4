#pragma once
// The codec-binding table of the preferences: one row per video codec id the
// player knows (the last, id 0, stands for every other codec), with its short
// name, its description and the engine that opens its movies first: 0 the
// system player, 1 FFmpeg. Every read and write goes to "DefaultCodecBinding".
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <array>

class CodecBindingTableModel : public QAbstractTableModel {
public:
    enum Column { CodecColumn, DescriptionColumn, DecoderColumn, ColumnCount };
    static const std::array<int, 50> &codecIds();

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // The decoder column: its engine's name and image for display, its
    // number for editing.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The decoder column takes an engine number (0 or 1) and binds it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The settings changed elsewhere: every row is read again.
    void reload();

    int codecIdAtRow(int row) const { return codecIds().at(size_t(row)); }
    int decoderAtRow(int row) const;
};

// The engine pop-up of the decoder column.
class CodecEngineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
