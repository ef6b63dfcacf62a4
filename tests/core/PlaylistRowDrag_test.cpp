// Row drags of the playlist window are taken only from their own table in
// this process, and only for rows of the list.
#include "Playlist/PlaylistRowDrag.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Writes the map by hand instead of calling encode(), so a case can pair the right table with a
// wrong process number or put a string among the rows. The three keys must stay the ones decode()
// looks up: with another spelling the refusals below would still pass, and only the accepted case
// would fail.
QByteArray payload(qint64 process, const QString &table, const QCborArray &rows)
{
    QCborMap map;
    map.insert(QStringLiteral("Process"), process);
    map.insert(QStringLiteral("Table"), table);
    map.insert(QStringLiteral("Rows"), rows);
    return map.toCborValue().toCbor();
}

}

TEST(PlaylistRowDrag, RowsComeBackOnlyToTheirOwnTable)
{
    const QString table = PlaylistRowDrag::newTableIdentity();
    const QString other = PlaylistRowDrag::newTableIdentity();
    EXPECT_NE(table, other);
    const QByteArray data = PlaylistRowDrag::encode({0, 2, 4}, table);
    EXPECT_EQ(PlaylistRowDrag::decode(data, table, 5), (std::set<int>{0, 2, 4}));
    EXPECT_EQ(PlaylistRowDrag::decode(data, other, 5), std::nullopt);
}

TEST(PlaylistRowDrag, RowsOfAnotherProcessOrBeyondTheListAreRefused)
{
    const QString table = PlaylistRowDrag::newTableIdentity();
    const qint64 pid = QCoreApplication::applicationPid();
    // Each case is decoded for a list of 3 rows, so 0 to 2 are valid. From {1, 3, 99} only 1
    // remains; from {3, 7, -1} nothing does, and that is refused like an empty row array. The
    // string "2" refuses the whole drag, although the 1 beside it is valid.
    struct Case {
        const char *what;
        QByteArray data;
        std::optional<std::set<int>> rows;
    } cases[] = {
        {"another process", payload(pid + 1, table, {0, 1}), std::nullopt},
        {"every row beyond the list", payload(pid, table, {3, 7, -1}), std::nullopt},
        {"rows beyond the list dropped", payload(pid, table, {1, 3, 99}), std::set<int>{1}},
        {"no rows", payload(pid, table, {}), std::nullopt},
        {"a row that is not a number", payload(pid, table, {1, QStringLiteral("2")}), std::nullopt},
        {"not CBOR", QByteArray("\xff\x00garbage", 9), std::nullopt},
        {"not a map", QCborValue(QCborArray{1, 2}).toCbor(), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaylistRowDrag::decode(c.data, table, 3), c.rows);
    }
}
