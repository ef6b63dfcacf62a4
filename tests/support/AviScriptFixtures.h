#pragma once
// AVI movies that keep a SubStation Alpha script as muxers store one, made
// from an AVI that ffmpeg wrote: in a text-stream chunk ("02tx", a "GAB2"
// header before the script) at the end of the movie list and named by the
// index, or in the padding ("JUNK") of the header lists.
#include <QByteArray>

namespace TestSupport {

// The movie with the chunk appended to its movie list and entered in its
// index; empty when the movie has no movie list or index.
QByteArray aviWithIndexedTextChunk(const QByteArray &avi, const QByteArray &script);
// The movie with its first "JUNK" chunk holding the script; empty when it
// has none large enough.
QByteArray aviWithScriptInJunk(const QByteArray &avi, const QByteArray &script);

}
