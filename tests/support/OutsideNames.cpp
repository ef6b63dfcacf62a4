/*
 * Supplies sample names as raw bytes and handles files under such names. Paths go through
 * FileSystemName and on to system calls, because the names need not be valid in any text encoding.
 */
#include "support/OutsideNames.h"

#include "Platform/FileSystemName.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

const std::vector<OutsideName> &outsideNames()
{
    static const std::vector<OutsideName> names{
        {"valid UTF-8", QByteArray("caf\xc3\xa9 \xed\x95\x9c\xea\xb8\x80")},
        {"Latin-1", QByteArray("caf\xe9")},
        {"lone continuation byte", QByteArray("a\x80z")},
        {"truncated sequence", QByteArray("cut\xe2\x82")},
    };
    return names;
}

namespace {

void removeContents(const QString &folder)
{
    // A folder that cannot be listed is treated as empty.
    for (const QString &name : FileSystemName::entryNames(folder).value_or(QStringList())) {
        const QString path = folder + u'/' + name;
        struct stat info;
        // lstat does not follow links, so a link to a folder is removed as a link and the folder
        // it points at keeps its contents.
        if (::lstat(FileSystemName::encode(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            removeContents(path);
            ::rmdir(FileSystemName::encode(path).constData());
        } else {
            FileSystemName::removeFile(path);
        }
    }
}

}

OutsideNamesFolder::~OutsideNamesFolder()
{
    // This runs before the base class destructor, which then finds the folder already emptied.
    removeContents(path());
}

bool copyFileTo(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = source.readAll();
    const int fd = ::open(FileSystemName::encode(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    // close() comes first in the condition so that the descriptor is released even after a short
    // write, and its own failure makes the copy fail too.
    return ::close(fd) == 0 && written;
}

}
