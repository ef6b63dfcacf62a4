#pragma once
// The playlist window's row drags. The rows travel under the private type
// ZPlaylistItemDataType, as a CBOR map of the process id, the dragging
// table's identity and the row indexes. A drop takes rows only from the
// table it belongs to, in this process: rows of another instance or another
// table name items of another list.
#include <QByteArray>
#include <QString>

#include <optional>
#include <set>

class QMimeData;

namespace PlaylistRowDrag {

// A fresh identity for a table (unique across processes).
QString newTableIdentity();

QByteArray encode(const std::set<int> &rows, const QString &tableIdentity);
// The rows of the data when it comes from that table of this process, those
// not below count dropped; none when it comes from elsewhere, cannot be read
// or leaves no row.
std::optional<std::set<int>> decode(const QByteArray &data, const QString &tableIdentity, int count);

// The same on a drag's data (the private type's bytes).
void write(QMimeData *mimeData, const std::set<int> &rows, const QString &tableIdentity);
std::optional<std::set<int>> read(const QMimeData *mimeData, const QString &tableIdentity, int count);

}
