/*
 * Converts file names between the system's raw bytes and QString without loss, and offers file
 * operations on such strings. decode keeps valid UTF-8 as text and carries each other byte as one
 * character from U+EF80 to U+EFFF; encode turns those characters back into bytes. The file
 * operations encode a path just before the system call, so a name that is not UTF-8 still reaches
 * its file. Text for people goes through displayed, whose replacement characters cannot be turned
 * back.
 */
#include "Platform/FileSystemName.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystemName {

namespace {

// A byte is carried as 0xEF00 plus its value, so 0xFF becomes U+EFFF. Bytes below 0x80 are ASCII
// and never need it.
constexpr char16_t CarriedBase = 0xEF00;
constexpr char16_t CarriedFirst = 0xEF80;
constexpr char16_t CarriedLast = 0xEFFF;

bool isCarried(char16_t c)
{
    return c >= CarriedFirst && c <= CarriedLast;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[at] and its code point;
// 0 when it is not one (a stray or truncated sequence, an overlong form, a
// surrogate, a code point past U+10FFFF).
qsizetype sequenceAt(QByteArrayView bytes, qsizetype at, char32_t *codePoint)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    qsizetype length;
    // The range of the second byte. Narrowing it after certain leads rejects overlong forms (E0
    // 80), surrogates (ED A0) and code points past U+10FFFF (F4 90).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    // Keeps the lead's payload bits: for length 3 the mask is 0xFF >> 4 = 0x0F, so E2 82 AC gives
    // 0x2, then 0x82, then 0x20AC.
    char32_t value = lead & (0xFF >> (length + 1));
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    *codePoint = value;
    return length;
}

void carry(QString &text, QByteArrayView bytes)
{
    for (const char byte : bytes)
        text.append(QChar(char16_t(CarriedBase | static_cast<unsigned char>(byte))));
}

}

QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text.append(QLatin1Char(char(lead)));
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const qsizetype length = sequenceAt(bytes, at, &codePoint);
        if (length == 0) {
            // Only one byte is carried, so decoding resumes at the next one and a valid sequence
            // after a stray lead survives.
            carry(text, bytes.sliced(at, 1));
            ++at;
            continue;
        }
        // Appended as it is: a conversion from UCS-4 would take a U+FEFF of
        // the name for a byte-order mark and drop it.
        if (codePoint > 0xFFFF) {
            const QChar pair[] = {QChar(QChar::highSurrogate(codePoint)), QChar(QChar::lowSurrogate(codePoint))};
            text.append(pair, 2);
        } else if (isCarried(char16_t(codePoint))) {
            // A name that really contains a character of the carrying range has its bytes carried
            // one by one: U+EF80, bytes EE BE 80, becomes U+EFEE U+EFBE U+EF80. Kept as it is,
            // encode would shrink it to the single byte 80.
            carry(text, bytes.sliced(at, length));
        } else {
            text.append(QChar(char16_t(codePoint)));
        }
        at += length;
    }
    return text;
}

QByteArray encode(QStringView path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        if (!isCarried(c))
            continue;
        bytes += path.sliced(runStart, i - runStart).toUtf8();
        bytes += char(c & 0xFF);
        runStart = i + 1;
    }
    bytes += path.sliced(runStart).toUtf8();
    return bytes;
}

QString displayed(QStringView path)
{
    QString text = path.toString();
    for (QChar &c : text) {
        if (isCarried(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString displayedFileName(const QUrl &url)
{
    return url.isLocalFile() ? displayed(url.fileName()) : url.toString();
}

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(decode(argv[i]));
    return list;
}

std::optional<QString> pathFromFileURI(QByteArrayView uri)
{
    const QUrl url = QUrl::fromEncoded(uri.trimmed().toByteArray());
    if (!url.isLocalFile())
        return std::nullopt;
    // The path is taken still percent-encoded and unescaped to bytes, so that %FF reaches decode
    // as the byte 0xFF and becomes U+EFFF.
    const QString path = decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    // A host other than this one stays in the path, as Qt gives it.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("//") + host + path;
    return path;
}

QByteArray fileURI(QStringView path)
{
    return QByteArrayLiteral("file://") + encode(path).toPercentEncoding("/");
}

std::optional<QStringList> entryNames(const QString &folder)
{
    DIR *listing = ::opendir(encode(folder).constData());
    // A folder that cannot be opened gives no list at all, unlike an empty folder, which gives an
    // empty one.
    if (!listing)
        return std::nullopt;
    QStringList names;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            names.append(decode(name));
    }
    ::closedir(listing);
    return names;
}

std::optional<struct stat> status(const QString &path)
{
    struct stat info;
    if (::stat(encode(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool isDirectory(const QString &path)
{
    const std::optional<struct stat> info = status(path);
    return info && S_ISDIR(info->st_mode);
}

bool entryExists(const QString &path)
{
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link exists here while status() finds
    // nothing.
    return ::lstat(encode(path).constData(), &info) == 0;
}

bool removeFile(const QString &path)
{
    return ::unlink(encode(path).constData()) == 0;
}

// Makes the folder after its missing parents by calling itself on the parent: for /a/b/c with only
// /a present, /a/b comes first, then /a/b/c. Returns nothing on success, otherwise the failure's
// text with the folder it happened at.
std::optional<QString> makeFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (isDirectory(folder))
        return std::nullopt;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder)
        if (std::optional<QString> failure = makeFolder(parent))
            return failure;
    if (::mkdir(encode(folder).constData(), 0777) == 0)
        return std::nullopt;
    // Saved at once, since the isDirectory call below can overwrite errno.
    int error = errno;
    // Made meanwhile by another; or a file of that name is in the way.
    if (error == EEXIST && isDirectory(folder))
        return std::nullopt;
    if (error == EEXIST)
        error = ENOTDIR;
    return QStringLiteral("%1: %2").arg(displayed(folder), QString::fromLocal8Bit(std::strerror(error)));
}

// Opens the descriptor itself so that the encoded bytes name the file, and without O_CREAT, so a
// missing file is an error even when writing. Once file.open succeeds the QFile closes the
// descriptor; when it fails, that is done here.
bool openExisting(QFile &file, const QString &path, QString *error, QIODevice::OpenMode mode)
{
    const int access = mode.testFlag(QIODevice::WriteOnly) ? O_RDWR : O_RDONLY;
    const int descriptor = ::open(encode(path).constData(), access | O_CLOEXEC);
    if (descriptor < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    if (error)
        *error = file.errorString();
    return false;
}

}
