/*
 * Shows and edits which engine is bound to each codec. The model keeps no copy of the bindings: a
 * row number leads to a codec id, and the settings are asked for that id on each read. An edit
 * runs from the delegate's combo box through setModelData to setData, which checks the number,
 * stores it and tells the views to read the cell again. Between model and delegate an engine
 * travels as its number; names and icons are for display only.
 */
#include "Interface/CodecBindingTableModel.h"

#include "Movie/CodecIds.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Movie/ZMovie_QuickTime.h"
#include "Platform/ImageLoader.h"
#include "Platform/Localization.h"
#include "Shared/ZelvikSettings.h"

#include <QComboBox>
#include <QIcon>

namespace {

// Any number other than the system player's is shown as FFmpeg; engineIcon follows the same rule.
QString engineName(int decoder)
{
    return decoder == ZSettings::DecoderSystemPlayer ? ZMovie_QuickTime::name() : ZMovie_FFmpeg::name();
}

QIcon engineIcon(int decoder)
{
    return QIcon(loadNamedPixmap(decoder == ZSettings::DecoderSystemPlayer ? QStringLiteral("QuickTime16")
                                                                           : QStringLiteral("FFMPEG16"),
                                 QSize(16, 16)));
}

}

const std::array<int, 50> &CodecBindingTableModel::codecIds()
{
    // The position is the table row: row 0 is id 1 and row 49 is id 0. Keep the size in step with
    // the list, here and in the header: with one id too few, the array would end in a second 0 and
    // so a duplicate row.
    static const std::array<int, 50> ids{1,   10,  100, 101, 102, 103, 104, 105, 106,  107,  108,  130,  140,
                                         141, 142, 143, 144, 150, 160, 170, 180, 181,  200,  300,  301,  302,
                                         400, 500, 510, 520, 530, 600, 610, 700, 710,  720,  730,  800,  810,
                                         820, 830, 9000, 9010, 9020, 9030, 9040, 9050, 9060, 9070, 0};
    return ids;
}

int CodecBindingTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(codecIds().size());
}

int CodecBindingTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

int CodecBindingTableModel::decoderAtRow(int row) const
{
    return ZSettings::defaultDecoderForCodecId(codecIdAtRow(row));
}

QVariant CodecBindingTableModel::data(const QModelIndex &index, int role) const
{
    // The row is checked first because codecIdAtRow throws when it is past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int codecId = codecIdAtRow(index.row());
    switch (index.column()) {
    case CodecColumn:
        return role == Qt::DisplayRole ? QVariant(codecShortName(codecId)) : QVariant();
    case DescriptionColumn:
        return role == Qt::DisplayRole || role == Qt::ToolTipRole ? QVariant(codecDescription(codecId)) : QVariant();
    case DecoderColumn: {
        const int decoder = decoderAtRow(index.row());
        // This number is what the delegate looks up among its combo box entries.
        if (role == Qt::EditRole)
            return decoder;
        if (role == Qt::DisplayRole)
            return engineName(decoder);
        if (role == Qt::DecorationRole)
            return engineIcon(decoder);
        return {};
    }
    default:
        return {};
    }
}

QVariant CodecBindingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles must follow the order of the Column enum, as the section number picks them.
    static const char *const titles[] = {"Codec", "Description", "Decoder"};
    return section >= 0 && section < ColumnCount ? QVariant(ZLocalized(titles[section])) : QVariant();
}

Qt::ItemFlags CodecBindingTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == DecoderColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CodecBindingTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != DecoderColumn)
        return false;
    bool ok = false;
    const int decoder = value.toInt(&ok);
    // Text that is no number, or a number such as 2, is refused before anything is stored.
    if (!ok || (decoder != ZSettings::DecoderSystemPlayer && decoder != ZSettings::DecoderFFmpeg))
        return false;
    // Store first, then signal: the views answer dataChanged by reading the settings again.
    ZSettings::setDefaultDecoder(decoder, codecIdAtRow(index.row()));
    emit dataChanged(index, index);
    return true;
}

// Nothing happens between the two calls because the model holds no data; the reset alone makes the
// views read again, and it also clears their selection.
void CodecBindingTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

QWidget *CodecEngineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *popUp = new QComboBox(parent);
    for (int decoder : {int(ZSettings::DecoderSystemPlayer), int(ZSettings::DecoderFFmpeg)})
        popUp->addItem(engineIcon(decoder), engineName(decoder), decoder);
    // A choice is written at once, not when the editor closes.
    auto *self = const_cast<CodecEngineDelegate *>(this);
    // The activated signal comes only from a user's choice, so filling the editor in setEditorData
    // writes nothing back. The cast above is needed because commitData is not const, while this
    // method is.
    connect(popUp, &QComboBox::activated, self, [self, popUp] { emit self->commitData(popUp); });
    return popUp;
}

void CodecEngineDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *popUp = static_cast<QComboBox *>(editor);
    // findData gives -1 for a number not in the list; the maximum turns that into entry 0, the
    // system player, instead of a blank box.
    popUp->setCurrentIndex(std::max(0, popUp->findData(index.data(Qt::EditRole))));
}

void CodecEngineDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentData(), Qt::EditRole);
}
