/*
 * Turns a subtitle file into text and styled runs for the format parsers. parseWithOptions reads
 * the file through stringWithEncoding, which decodes it with decodeText, and passes the text to
 * the virtual parseString that a format overrides. While reading markup, a ZSubtitleMarkup carries
 * the current style: applyTag changes it and append gives it to each new run.
 */
#include "ZSubtitleParser.h"

#include "Platform/FatalAssert.h"
#include "Platform/FileSystemName.h"
#include "Shared/TextEncodings.h"

#include <QFile>

ZSubtitleParser::ZSubtitleParser(const QUrl &subtitleURL) : _subtitleURL(subtitleURL) {}

ZSubtitleParser::~ZSubtitleParser() = default;

std::optional<ZSubtitleList> ZSubtitleParser::parseWithOptions(const QVariantMap &options, ZError *error)
{
    // Without the option this is -1, which trips the assertion in stringWithEncoding, so callers
    // must set an encoding.
    const int encoding = options.value(ZSubtitleOptionStringEncoding, -1).toInt();
    const std::optional<QString> text = stringWithEncoding(encoding, error);
    if (!text)
        return std::nullopt;
    return parseString(*text, options, error);
}

std::optional<QString> ZSubtitleParser::stringWithEncoding(int encoding, ZError *error) const
{
    if (encoding == -1)
        zFatalAssertion("encoding != kCFStringEncodingInvalidId", __FILE__, __LINE__);
    const QString path = _subtitleURL.toLocalFile();
    QFile file;
    // Fills in the error only when the caller passed one, and returns none so that each failing
    // check can return its result directly.
    const auto fail = [&](int code, const QString &reason) -> std::optional<QString> {
        if (error)
            *error = ZError{QStringLiteral("File"), code, path + QStringLiteral(": ") + reason};
        return std::nullopt;
    };
    if (QString reason; !FileSystemName::openExisting(file, path, &reason))
        return fail(int(QFileDevice::OpenError), reason);
    // Checked before readAll so that an oversized file is never loaded into memory; a file of
    // exactly the limit still passes.
    if (file.size() > MaximumFileSize)
        return fail(int(QFileDevice::ReadError), QStringLiteral("too large for a subtitle file"));
    const QByteArray data = file.readAll();
    // readAll returns only bytes, so a failed read shows up in the file's error state alone.
    if (file.error() != QFileDevice::NoError)
        return fail(int(file.error()), file.errorString());
    return decodeText(data, encoding);
}

// Leaves the error untouched, so none from here comes without a reason.
std::optional<ZSubtitleList> ZSubtitleParser::parseString(const QString &, const QVariantMap &, ZError *)
{
    return std::nullopt;
}

QString ZSubtitleParser::decodeText(const QByteArray &data, int encoding)
{
    // A byte-order mark tells the encoding better than any setting.
    if (data.startsWith("\xef\xbb\xbf"))
        encoding = TextEncodings::UTF8;
    else if (data.startsWith("\xff\xfe") || data.startsWith("\xfe\xff"))
        encoding = TextEncodings::UTF16;
    // A whole decode returns at once and keeps any character 0 in the text; only the lossy path
    // below cuts there.
    if (std::optional<QString> text = TextEncodings::decode(data, encoding))
        return *text;
    // Text that is not valid in the encoding asked for but is valid UTF-8
    // was written in UTF-8.
    if (encoding != TextEncodings::UTF8)
        if (std::optional<QString> text = TextEncodings::decode(data, TextEncodings::UTF8))
            return *text;
    QString text = TextEncodings::decodeDroppingInvalid(data, encoding).value_or(QString());
    // Cuts the lossy result at its first character 0: "ab", 0, "cd" becomes "ab".
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text;
}

void ZSubtitleParser::mutableAttributedString(ZAttributedString &string, const QString &text,
                                              const std::optional<QColor> &color, bool italic, bool bold)
{
    ZTextAttributes attributes;
    attributes.foregroundColor = color;
    if (italic)
        attributes.markers.insert(QString::fromLatin1(ZFontItalicAttributeName));
    if (bold)
        attributes.markers.insert(QString::fromLatin1(ZFontBoldAttributeName));
    string.append(text, attributes);
}

void ZSubtitleMarkup::applyTag(int kind, int fontOpenKind, const std::function<std::optional<QColor>()> &fontColor)
{
    // With a fontOpenKind of 5, kind 8 gives 3, ItalicClose; kinds outside the six fall to default
    // and change nothing. The switches don't nest: one closing tag ends a style opened twice, and
    // a closing FONT clears the colour without restoring an outer one.
    switch (kind - fontOpenKind) {
    case FontOpen: color = fontColor(); break;
    case FontClose: color.reset(); break;
    case ItalicOpen: italic = true; break;
    case ItalicClose: italic = false; break;
    case BoldOpen: bold = true; break;
    case BoldClose: bold = false; break;
    default: break;
    }
}

void ZSubtitleMarkup::append(ZAttributedString &string, const QString &text) const
{
    ZSubtitleParser::mutableAttributedString(string, text, color, italic, bold);
}
