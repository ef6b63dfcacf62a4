#pragma once
// Finds the SubStation Alpha script an AVI movie keeps in one of its chunks,
// through the file's own chunk list rather than a read of every byte: the
// chunks of the header lists and others beside the movie list ("JUNK",
// subtitle chunks), and the text-stream chunks the index names ("NNtx", or
// any chunk of a stream whose header says "txts"). Without index entries the
// movie list's chunk headers are walked instead, their data left unread.
#include <QByteArray>
#include <QString>
#include <optional>

namespace AviScriptChunk {

// The script: from its first section header ("[Script Info]", "[V4 Styles]"
// or "[V4+ Styles]") to the end of its chunk or the first 0 byte. Empty when
// the file holds none (or is no AVI file); nothing, with the reason, when it
// cannot be read.
std::optional<QByteArray> scriptInMovie(const QString &path, QString *error);

}
