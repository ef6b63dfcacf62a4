#pragma once
// Paths as the file system holds them: bytes, mostly but not always UTF-8.
// Qt's own conversion (QFile::decodeName) turns bytes that are not UTF-8
// into U+FFFD and cannot give them back, and its folder listings leave such
// names out. Here each byte of an invalid sequence is carried as one
// character of the private range U+EF80–U+EFFF (byte B as U+EF00 + B), so a
// path read from the system reaches the same file when handed back; valid
// UTF-8 decodes as Qt decodes it. The UTF-8 form of a character of that
// range (EE BE 80 … EE BF BF) is carried byte by byte too, so that every
// byte string decodes to a text that encodes back to it (a text of that
// range that did not come from decode, as Qt's file dialog would give one,
// is taken for the bytes it carries). Every outside path (command line,
// drops, folder listings) comes in through decode, and every call of the
// system on such a path takes encode's bytes; QUrl::fromLocalFile and
// toLocalFile keep the decoded text as it is.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/stat.h>

class QUrl;

namespace FileSystemName {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView path);

// The path for the eye: each carried byte shown as U+FFFD.
QString displayed(QStringView path);

// A URL's file name for the eye (displayed), or the whole URL when it is
// not a file's.
QString displayedFileName(const QUrl &url);

// argv decoded, the program's name first (as QCoreApplication::arguments,
// which loses what is not UTF-8).
QStringList arguments(int argc, char **argv);

// The local path of one line of a "text/uri-list" (file:///caf%E9.avi),
// its %XX escapes taken as bytes; nothing for a line that is no file URL.
std::optional<QString> pathFromFileURI(QByteArrayView uri);
// The "file://" URI of an absolute path, each byte but the unreserved ones
// and "/" as %XX.
QByteArray fileURI(QStringView path);

// The names of the folder's entries (hidden ones included, "." and ".."
// not) in the order the system gives them, every one decoded, where QDir
// leaves out the names that are not UTF-8; nothing when it cannot be read.
std::optional<QStringList> entryNames(const QString &folder);

// stat(2) of the path; nothing when it fails (errno tells why).
std::optional<struct stat> status(const QString &path);
bool isDirectory(const QString &path);
// Whether the path names an entry, a link to nothing among them (lstat(2)).
bool entryExists(const QString &path);
// Removes the file; false when it cannot (errno tells why).
bool removeFile(const QString &path);
// Makes the folder and those above it that are missing; nothing when it is
// there, else the reason of the first folder that could not be made
// ("/home/a/Desktop: Read-only file system").
std::optional<QString> makeFolder(const QString &path);

// Opens an existing file into file (which then owns the descriptor), for
// reading, or for reading and writing when mode holds WriteOnly; false, with
// the system's reason in *error, when it cannot be opened.
bool openExisting(QFile &file, const QString &path, QString *error = nullptr,
                  QIODevice::OpenMode mode = QIODevice::ReadOnly);

}
