// A path's bytes as the file system or a drag gives them: decoding gives a
// text that encodes back to the same bytes, shows no carried byte, and the
// file URI of an absolute path gives the path back.
#include "FuzzSupport.h"
#include "Platform/FileSystemName.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString path = FileSystemName::decode(bytes);
    if (FileSystemName::encode(path) != bytes)
        std::abort();
    for (const QChar c : FileSystemName::displayed(path))
        if (c.unicode() >= 0xEF80 && c.unicode() <= 0xEFFF)
            std::abort();
    if (bytes.startsWith('/') && !bytes.startsWith("//") && !bytes.contains('\0')
        && FileSystemName::pathFromFileURI(FileSystemName::fileURI(path)) != path)
        std::abort();
    FileSystemName::pathFromFileURI(bytes);
    return 0;
}
