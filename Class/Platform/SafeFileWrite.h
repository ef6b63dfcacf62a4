#pragma once
// Replacing a file only by a complete copy. The new bytes go into a
// temporary file of ours beside it ("<name>.zelvik-XXXXXX") with unbuffered
// writes, each one checked; the copy is flushed to the disk and only then
// renamed over the file. On any failure (a full disk, an error of the
// device) the temporary file is removed and the file stays as it was, byte
// for byte. A save in progress holds a lock on its temporary file, so a
// leftover of a save that was killed can be told from one still running.
#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace SafeFileWrite {

// Writes data as the file at path (made when missing, with the owner's read
// and write rights; an existing file keeps its rights). Nothing on success,
// else the reason, naming the path.
std::optional<QString> replaceFileContents(const QString &path, const QByteArray &data);

// Removes the temporary files of ours beside path that no save holds any
// more; answers how many were removed.
int removeStaleTemporaryFiles(const QString &path);

// Tests: the system calls that write and flush the copy go through these
// while set; nullptr restores write(2) and fsync(2).
using WriteCall = ssize_t (*)(int fd, const void *bytes, size_t count);
using FlushCall = int (*)(int fd);
void setSystemCallsForTesting(WriteCall write, FlushCall flush);

}
