/*
 * Builds AVI test data by editing the bytes of a finished movie. One builder finds the movie list
 * and the index with findChunk, puts a new chunk between them and then corrects every size that
 * grew; the other overwrites padding in place. Both return an empty array when the movie lacks
 * what they need.
 */
#include "AviScriptFixtures.h"

#include <QtEndian>

namespace TestSupport {

namespace {

quint32 u32At(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void setU32At(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

QByteArray u32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    setU32At(bytes, 0, value);
    return bytes;
}

// Where the chunk of the id (for a list, of the id and type) begins, in the
// list whose chunks run from `from` to `to`; -1 when it has none.
qsizetype findChunk(const QByteArray &avi, qsizetype from, qsizetype to, const QByteArray &id,
                    const QByteArray &type = {})
{
    for (qsizetype at = from; at + 8 <= to;) {
        const qsizetype size = u32At(avi, at + 4);
        if (avi.mid(at, 4) == id && (type.isEmpty() || avi.mid(at + 8, 4) == type))
            return at;
        // Chunks are padded to an even length that their size field leaves out: a size of 5 moves
        // on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return -1;
}

}

QByteArray aviWithIndexedTextChunk(const QByteArray &avi, const QByteArray &script)
{
    const qsizetype movi = findChunk(avi, 12, avi.size(), "LIST", "movi");
    const qsizetype index = findChunk(avi, 12, avi.size(), "idx1");
    // The index must begin right where the movie list ends, since the new chunk goes in at that
    // point and has to become the list's last one.
    if (movi < 0 || index < 0 || index != movi + 8 + u32At(avi, movi + 4))
        return {};
    // The header of the subtitle stream format: its name, then the script.
    const QByteArray name = QByteArray("S\0u\0b\0\0\0", 8);
    QByteArray data = QByteArray("GAB2\0\x02\0", 7) + u32Bytes(quint32(name.size())) + name +
                      QByteArray("\x04\0", 2) + u32Bytes(quint32(script.size())) + script;
    // Padded before the sizes below are taken, so the chunk header and the index entry both count
    // the padding byte, while the script's own length field does not. A script of 10 bytes gives
    // 25 + 10 = 35, padded to 36.
    if (data.size() & 1)
        data += '\0';
    const QByteArray chunk = "02tx" + u32Bytes(quint32(data.size())) + data;
    const qsizetype offset = index - (movi + 8);  // from the list's type

    QByteArray out = avi.left(index) + chunk + avi.mid(index);
    setU32At(out, movi + 4, u32At(out, movi + 4) + quint32(chunk.size()));
    const qsizetype newIndex = index + chunk.size();
    // The entry goes after the last one of the index, found through the index's old size, which is
    // therefore raised by the entry's 16 bytes only afterwards.
    out.insert(newIndex + 8 + u32At(out, newIndex + 4),
               "02tx" + u32Bytes(0x10) + u32Bytes(quint32(offset)) + u32Bytes(quint32(data.size())));
    setU32At(out, newIndex + 4, u32At(out, newIndex + 4) + 16);
    setU32At(out, 4, quint32(out.size() - 8));
    return out;
}

QByteArray aviWithScriptInJunk(const QByteArray &avi, const QByteArray &script)
{
    const qsizetype junk = avi.indexOf("JUNK");
    if (junk < 0 || u32At(avi, junk + 4) < quint32(script.size()))
        return {};
    QByteArray out = avi;
    // Replaces as many bytes as it writes, so no chunk size or index offset changes.
    out.replace(junk + 8, script.size(), script);
    return out;
}

}
