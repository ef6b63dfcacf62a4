// The data of a row drag, as another program may offer it under the
// playlist's private type: read as it comes, then as if it came from this
// table of this process. Rows that come back lie within the list.
#include "FuzzSupport.h"
#include "Playlist/PlaylistRowDrag.h"

#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr int count = 8;
    const QString table = QStringLiteral("fuzz-table");
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    PlaylistRowDrag::decode(bytes, table, count);
    // Only well-formed input goes further, as the reader takes nothing else.
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return 0;
    // A fresh map around the input's rows: the reader only reads maps.
    QCborMap map;
    map.insert(QStringLiteral("Process"), QCoreApplication::applicationPid());
    map.insert(QStringLiteral("Table"), table);
    map.insert(QStringLiteral("Rows"), value.toMap().value(QStringLiteral("Rows")));
    if (const auto rows = PlaylistRowDrag::decode(map.toCborValue().toCbor(), table, count))
        for (int row : *rows)
            if (row < 0 || row >= count)
                std::abort();
    return 0;
}
