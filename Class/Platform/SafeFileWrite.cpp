#include "Platform/SafeFileWrite.h"

#include "Platform/FileSystemName.h"
#include "Platform/FolderPath.h"
#include "Platform/SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileWrite {
namespace {

constexpr char kTemporaryTag[] = ".zelvik-";

std::atomic<WriteCall> writeCall{nullptr};
std::atomic<FlushCall> flushCall{nullptr};

ssize_t writeSome(int fd, const void *bytes, size_t count)
{
    const WriteCall call = writeCall.load();
    return call ? call(fd, bytes, count) : ::write(fd, bytes, count);
}

int flush(int fd)
{
    const FlushCall call = flushCall.load();
    return call ? call(fd) : ::fsync(fd);
}

QString systemError(const QString &what, const QString &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error)));
}

// Writes every byte, going on after short writes and interruptions.
bool writeAll(int fd, const QByteArray &data)
{
    const char *next = data.constData();
    size_t left = size_t(data.size());
    while (left > 0) {
        const ssize_t written = writeSome(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        left -= size_t(written);
    }
    return true;
}

// Makes the rename itself durable; a failure here leaves the new file in
// place, so it is only logged.
void flushFolder(const QString &folder)
{
    const int fd = ::open(FileSystemName::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0)
        zLog("SafeFileWrite: cannot flush the folder %s: %s", qUtf8Printable(folder), std::strerror(errno));
    ::close(fd);
}

// Our temporary files in a folder: the tag and six characters, alone or
// after the name of the file they were to replace.
QRegularExpression temporaryNamePattern(const QString &fileName)
{
    return QRegularExpression(QStringLiteral("^(%1)?%2[A-Za-z0-9]{6}$")
                                  .arg(QRegularExpression::escape(fileName),
                                       QRegularExpression::escape(QLatin1String(kTemporaryTag))));
}

// The process's umask, read without changing it (changing it, even for a
// moment, would race with files other threads make).
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 022;
}

// The copy takes the owner, group and rights of the file it replaces, or
// the rights of a new file. Some file systems (a FAT card) refuse to change
// them, and only the superuser may give a file away: the copy then keeps
// what it can.
void setOwnerAndRights(int fd, const QByteArray &target, const QByteArray &temporary)
{
    struct stat existing {};
    if (::stat(target.constData(), &existing) != 0) {
        if (::fchmod(fd, 0666 & ~processUmask()) != 0)
            zLog("SafeFileWrite: cannot set the rights of %s: %s", temporary.constData(), std::strerror(errno));
        return;
    }
    struct stat copy {};
    if (::fstat(fd, &copy) == 0 && (copy.st_uid != existing.st_uid || copy.st_gid != existing.st_gid) &&
        ::fchown(fd, existing.st_uid, existing.st_gid) != 0 && ::fchown(fd, uid_t(-1), existing.st_gid) != 0)
        zLogDebug("SafeFileWrite: %s keeps its own owner: %s", temporary.constData(), std::strerror(errno));
    if (::fchmod(fd, existing.st_mode & 07777) != 0)
        zLog("SafeFileWrite: cannot set the rights of %s: %s", temporary.constData(), std::strerror(errno));
}

}

std::optional<QString> replaceFileContents(const QString &path, const QByteArray &data)
{
    const QByteArray target = FileSystemName::encode(path);
    QByteArray pattern = FileSystemName::encode(QFileInfo(path).absolutePath()) + '/' + kTemporaryTag + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return systemError(QStringLiteral("cannot make a file beside"), path, errno);
    // Held until the copy has replaced the file: a stale-file sweep of
    // another save leaves it alone.
    ::flock(fd, LOCK_EX);
    const QString temporary = FileSystemName::decode(pattern);
    auto fail = [&](const QString &what) {
        const int error = errno;
        ::unlink(pattern.constData());
        ::close(fd);
        return systemError(what, temporary, error);
    };

    setOwnerAndRights(fd, target, pattern);
    if (!writeAll(fd, data))
        return fail(QStringLiteral("cannot write"));
    if (flush(fd) != 0)
        return fail(QStringLiteral("cannot flush"));
    if (::rename(pattern.constData(), target.constData()) != 0)
        return fail(QStringLiteral("cannot rename to %1 the file").arg(path));
    ::close(fd);
    flushFolder(QFileInfo(path).absolutePath());
    return std::nullopt;
}

namespace {

// Removes the files of the folder among the names that match and that no
// save holds.
int removeMatching(const QString &folder, const QStringList &names, const QRegularExpression &ours)
{
    int removed = 0;
    for (const QString &name : names) {
        if (!name.contains(QLatin1String(kTemporaryTag)) || !ours.match(name).hasMatch())
            continue;
        const QByteArray leftover = FileSystemName::encode(pathInFolder(folder, name));
        const int fd = ::open(leftover.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(leftover.constData()) == 0) {
            zLog("SafeFileWrite: removed the stale file %s", leftover.constData());
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}

int removeStaleTemporaryFiles(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    return removeMatching(folder, FileSystemName::entryNames(folder).value_or(QStringList()),
                          temporaryNamePattern(info.fileName()));
}

int removeStaleTemporaryFilesAmong(const QString &folder, const QStringList &names)
{
    return removeMatching(folder, names, temporaryNamePattern(QString()));
}

void setSystemCallsForTesting(WriteCall write, FlushCall flush)
{
    writeCall = write;
    flushCall = flush;
}

}
