#pragma once
// Replacing a file only by a complete copy. The new bytes go into a
// temporary file of ours in the same folder (".zelvik-XXXXXX": short, so
// that a file whose name nearly reaches the system's limit can still be
// written) with unbuffered writes, each one checked; the copy is flushed to
// the disk and only then renamed over the file. On any failure (a full disk, an error of the
// device) the temporary file is removed and the file stays as it was, byte
// for byte. A save in progress holds a lock on its temporary file, so a
// leftover of a save that was killed can be told from one still running.
#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace SafeFileWrite {

// Writes data as the file at path. A new file gets the usual rights (read
// and write for all, less the process's umask); a replaced file keeps its
// rights and, where the system lets us, its owner and group. Nothing on
// success, else the reason, naming the path.
std::optional<QString> replaceFileContents(const QString &path, const QByteArray &data);

// Removes the temporary files of ours in path's folder that no save holds
// any more (".zelvik-XXXXXX", and "<name>.zelvik-XXXXXX" of path's name as
// older versions made them); answers how many were removed.
int removeStaleTemporaryFiles(const QString &path);
// The same for the ".zelvik-XXXXXX" files among the names of a folder as
// it was listed (a card folder, the capture folder).
int removeStaleTemporaryFilesAmong(const QString &folder, const QStringList &names);

// Tests: the system calls that write and flush the copy go through these
// while set; nullptr restores write(2) and fsync(2).
using WriteCall = ssize_t (*)(int fd, const void *bytes, size_t count);
using FlushCall = int (*)(int fd);
void setSystemCallsForTesting(WriteCall write, FlushCall flush);

}
