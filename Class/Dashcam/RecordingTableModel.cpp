/*
 * Serves the recording list from rows prepared in advance, so data() only hands back stored
 * values. reloadRows() replaces them inside a model reset, while setCurrentRow() moves the mark
 * and leaves the rows alone. Icons are loaded on first use of a kind and stay cached across
 * reloads.
 */
#include "Dashcam/RecordingTableModel.h"

#include "Dashcam/RecordingKind.h"
#include "Platform/ImageLoader.h"

#include <utility>

RecordingTableModel::RecordingTableModel(QObject *parent) : QAbstractListModel(parent) {}

void RecordingTableModel::reloadRows(const QStringList &fileNames, qint64 currentRow)
{
    beginResetModel();
    _rows.clear();
    _rows.reserve(fileNames.size());
    for (const QString &name : fileNames) {
        const QString kind = getFileTypeWithFileName(name);
        _rows.push_back({recordingRowLabel(name), kind, kindIcon(kind)});
    }
    _currentRow = currentRow;
    endResetModel();
}

void RecordingTableModel::setCurrentRow(qint64 row)
{
    if (row == _currentRow)
        return;
    const qint64 previous = std::exchange(_currentRow, row);
    // The old row must be redrawn to lose its mark and the new one to gain it. A row of -1, or one
    // past the end, has no index to report and is passed over.
    for (const qint64 changed : {previous, row}) {
        if (changed >= 0 && changed < qint64(_rows.size()))
            emit dataChanged(index(int(changed)), index(int(changed)), {CurrentRole});
    }
}

// The reference points into the hash, so it should be copied before another kind is inserted.
const QImage &RecordingTableModel::kindIcon(const QString &kind)
{
    auto found = _kindIcons.constFind(kind);
    if (found == _kindIcons.constEnd())
        found = _kindIcons.insert(kind, loadNamedImage(recordingKindIconName(kind)));
    return *found;
}

int RecordingTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant RecordingTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_rows.size()))
        return {};
    const Row &row = _rows[index.row()];
    switch (role) {
    case IconRole:
        return row.icon;
    case LabelRole:
        return row.label;
    case CurrentRole:
        return index.row() == _currentRow;
    case KindRole:
        return row.kind;
    default:
        return {};
    }
}
