/*
 * Packs dragged rows into a CBOR map and hands them back only after the checks on size, form,
 * process id, table identity and row list have passed. write and read wrap encode and decode for a
 * drag's mime data. A table has to pass the same identity string to both sides, so the result of
 * newTableIdentity must be kept rather than made anew.
 */
#include "Playlist/PlaylistRowDrag.h"

#include "Shared/ZelvikFunctions.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QMimeData>
#include <QUuid>

namespace PlaylistRowDrag {

namespace {

const QString processKey = QStringLiteral("Process");
const QString tableKey = QStringLiteral("Table");
const QString rowsKey = QStringLiteral("Rows");

// Our largest accepted payload: far above any real selection.
constexpr qsizetype maximumSize = 16 * 1024 * 1024;

}

QString newTableIdentity()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray encode(const std::set<int> &rows, const QString &tableIdentity)
{
    QCborArray indexes;
    for (int row : rows)
        indexes.append(row);
    QCborMap map;
    map.insert(processKey, QCoreApplication::applicationPid());
    map.insert(tableKey, tableIdentity);
    map.insert(rowsKey, indexes);
    return map.toCborValue().toCbor();
}

std::optional<std::set<int>> decode(const QByteArray &data, const QString &tableIdentity, int count)
{
    // Checked before parsing, so that an oversized payload costs no decoding.
    if (data.size() > maximumSize)
        return std::nullopt;
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    if (!map.value(processKey).isInteger() || map.value(processKey).toInteger() != QCoreApplication::applicationPid())
        return std::nullopt;
    if (!map.value(tableKey).isString() || map.value(tableKey).toString() != tableIdentity)
        return std::nullopt;
    if (!map.value(rowsKey).isArray())
        return std::nullopt;
    std::set<int> rows;
    for (const QCborValue &row : map.value(rowsKey).toArray()) {
        // A row that is no integer voids the whole payload, while one outside the list is merely
        // dropped: rows 1, 4 and 9 with a count of 5 leave 1 and 4.
        if (!row.isInteger())
            return std::nullopt;
        const qint64 index = row.toInteger();
        // Compared in 64 bits before the cast; 4294967296 would otherwise narrow to row 0.
        if (index >= 0 && index < count)
            rows.insert(int(index));
    }
    if (rows.empty())
        return std::nullopt;
    return rows;
}

void write(QMimeData *mimeData, const std::set<int> &rows, const QString &tableIdentity)
{
    mimeData->setData(QString::fromLatin1(ZPlaylistItemDataType), encode(rows, tableIdentity));
}

std::optional<std::set<int>> read(const QMimeData *mimeData, const QString &tableIdentity, int count)
{
    if (!mimeData || !mimeData->hasFormat(QString::fromLatin1(ZPlaylistItemDataType)))
        return std::nullopt;
    return decode(mimeData->data(QString::fromLatin1(ZPlaylistItemDataType)), tableIdentity, count);
}

}
