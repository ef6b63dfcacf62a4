// An AVI movie searched for the SubStation Alpha script it keeps in a chunk:
// the header lists, the index and its text chunks, the movie list's walk.
#include "FuzzSupport.h"
#include "Subtitle/AviScriptChunk.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzSupport::MemoryFile file(data, size);
    const std::optional<QByteArray> script = AviScriptChunk::scriptInMovie(file.path(), nullptr);
    // A script comes from one chunk of the file, never longer than it.
    if (script && script->size() > qsizetype(size))
        abort();
    return 0;
}
