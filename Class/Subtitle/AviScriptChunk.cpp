#include "Subtitle/AviScriptChunk.h"

#include "Platform/FileSystemName.h"
#include "Subtitle/ZSubtitleParser.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr qint64 chunkHeaderSize = 8;
constexpr qint64 indexEntrySize = 16;
// Header lists nest a few levels; deeper nesting is damage.
constexpr int deepestList = 8;

const char *const scriptHeaders[] = {"[Script Info]", "[V4 Styles]", "[V4+ Styles]"};

struct Chunk {
    QByteArray id;
    qint64 dataAt = 0;  // after the header
    qint64 size = 0;
    qint64 end() const { return dataAt + size + (size & 1); }  // padded to even
};

// Reads a file by positions, without a buffer: the walk reads chunk headers
// far apart, and a buffer would read ahead of each.
class ChunkFile {
public:
    explicit ChunkFile(const QString &path) : _path(path) {}
    bool open()
    {
        return FileSystemName::openExisting(_file, _path, &_openError, QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    QString errorString() const { return _file.isOpen() ? _file.errorString() : _openError; }
    qint64 size() const { return _file.size(); }

    QByteArray read(qint64 at, qint64 length)
    {
        if (at < 0 || length <= 0 || at > size() || !_file.seek(at))
            return {};
        return _file.read(std::min(length, size() - at));
    }
    // The chunk whose header is at `at`, when the header is whole and the
    // data lies within `limit`. A list cut short (a recording whose card was
    // pulled) ends at the limit.
    std::optional<Chunk> chunkAt(qint64 at, qint64 limit)
    {
        limit = std::min(limit, size());
        if (at + chunkHeaderSize > limit)
            return std::nullopt;
        const QByteArray header = read(at, chunkHeaderSize);
        if (header.size() < chunkHeaderSize)
            return std::nullopt;
        Chunk chunk{header.left(4), at + chunkHeaderSize, qFromLittleEndian<quint32>(header.constData() + 4)};
        if (chunk.dataAt + chunk.size > limit) {
            if (chunk.id != "RIFF" && chunk.id != "LIST")
                return std::nullopt;
            chunk.size = limit - chunk.dataAt;
        }
        return chunk;
    }

private:
    QString _path, _openError;
    QFile _file;
};

// The script a chunk's data holds, or empty.
QByteArray scriptIn(const QByteArray &data)
{
    qsizetype start = -1;
    for (const char *header : scriptHeaders) {
        const qsizetype found = data.indexOf(header);
        if (found >= 0 && (start < 0 || found < start))
            start = found;
    }
    if (start < 0)
        return {};
    const qsizetype end = data.indexOf('\0', start);
    return data.mid(start, end < 0 ? -1 : end - start);
}

bool isTextChunkId(const QByteArray &id, const std::set<int> &textStreams)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (id.size() != 4 || !digit(id[0]) || !digit(id[1]))
        return false;
    return id.endsWith("tx") || textStreams.count((id[0] - '0') * 10 + (id[1] - '0'));
}

class ScriptSearch {
public:
    explicit ScriptSearch(ChunkFile &file) : _file(file) {}

    QByteArray run()
    {
        // The file is one "RIFF" list, or more than one for a large movie.
        for (qint64 at = 0;;) {
            const std::optional<Chunk> riff = _file.chunkAt(at, _file.size());
            if (!riff || riff->id != "RIFF" || riff->size < 4)
                break;
            walkList(*riff, 0);
            if (!_script.isEmpty())
                return _script;
            at = riff->end();
        }
        for (const Chunk &movieList : _movieLists) {
            if (!_indexed)
                walkMovieList(movieList);
        }
        for (const Chunk &chunk : _textChunks) {
            if (searchChunk(chunk))
                break;
        }
        return _script;
    }

private:
    // The chunks of a list, after its four-character type.
    void walkList(const Chunk &list, int depth)
    {
        const QByteArray type = _file.read(list.dataAt, 4);
        if (type == "movi") {
            _movieLists.push_back(list);
            return;
        }
        if (type == "strl")
            ++_streams;
        const qint64 listEnd = list.dataAt + list.size;
        for (qint64 at = list.dataAt + 4; _script.isEmpty();) {
            const std::optional<Chunk> chunk = _file.chunkAt(at, listEnd);
            if (!chunk)
                break;
            if (chunk->id == "LIST") {
                if (depth < deepestList && chunk->size >= 4)
                    walkList(*chunk, depth + 1);
            } else if (chunk->id == "idx1") {
                readIndex(*chunk);
            } else if (chunk->id == "strh") {
                if (_file.read(chunk->dataAt, 4) == "txts")
                    _textStreams.insert(_streams - 1);
            } else {
                searchChunk(*chunk);
            }
            at = chunk->end();
        }
    }

    // The text chunks the index names; their offsets count from the movie
    // list's type or, in some files, from the start of the file.
    void readIndex(const Chunk &index)
    {
        const QByteArray entries = _file.read(index.dataAt, index.size);
        _indexed = _indexed || entries.size() >= indexEntrySize;
        const qint64 base = _movieLists.empty() ? 0 : _movieLists.front().dataAt;
        for (qsizetype at = 0; at + indexEntrySize <= entries.size(); at += indexEntrySize) {
            const QByteArray id = entries.mid(at, 4);
            if (!isTextChunkId(id, _textStreams))
                continue;
            const qint64 offset = qFromLittleEndian<quint32>(entries.constData() + at + 8);
            for (const qint64 header : {base + offset, offset}) {
                const std::optional<Chunk> chunk = _file.chunkAt(header, _file.size());
                if (chunk && chunk->id == id) {
                    _textChunks.push_back(*chunk);
                    break;
                }
            }
        }
    }

    // The headers of the movie list's chunks (and of its "rec " lists).
    void walkMovieList(const Chunk &list)
    {
        const qint64 listEnd = list.dataAt + list.size;
        for (qint64 at = list.dataAt + 4;;) {
            const std::optional<Chunk> chunk = _file.chunkAt(at, listEnd);
            if (!chunk)
                break;
            if (chunk->id == "LIST")
                at = chunk->dataAt + 4;
            else {
                if (isTextChunkId(chunk->id, _textStreams))
                    _textChunks.push_back(*chunk);
                at = chunk->end();
            }
        }
    }

    bool searchChunk(const Chunk &chunk)
    {
        // A damaged file naming its large chunks again and again is read
        // no further than one subtitle file at its largest.
        if (chunk.size > _readBudget)
            return false;
        _readBudget -= chunk.size;
        _script = scriptIn(_file.read(chunk.dataAt, chunk.size));
        return !_script.isEmpty();
    }

    ChunkFile &_file;
    QByteArray _script;
    std::vector<Chunk> _movieLists;
    std::vector<Chunk> _textChunks;
    std::set<int> _textStreams;
    int _streams = 0;
    bool _indexed = false;
    qint64 _readBudget = ZSubtitleParser::MaximumFileSize;
};

}

std::optional<QByteArray> AviScriptChunk::scriptInMovie(const QString &path, QString *error)
{
    ChunkFile file(path);
    if (!file.open()) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    return ScriptSearch(file).run();
}
