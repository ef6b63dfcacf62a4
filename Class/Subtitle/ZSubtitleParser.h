#pragma once
// The base of the subtitle file parsers: it keeps the file's URL, reads the
// file as text in a chosen encoding (dropping only what does not decode when
// the whole file does not), hands the text to the format's parser, and
// builds the styled runs of cue text.
#include "Platform/ZError.h"
#include "Shared/ZAttributedString.h"
#include "Subtitle/ZSubtitle.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// Keys of the options given to parseWithOptions.
inline const QString ZSubtitleOptionStringEncoding = QStringLiteral("stringEncoding");        // int
inline const QString ZSubtitleOptionReplaceNewLineWithBR = QStringLiteral("replaceNewLineWithBR");  // bool
inline const QString ZSubtitleOptionMovieFps = QStringLiteral("movieFps");                    // float

// The style of cue text while its markup is read: the colour and the italic
// and bold switches, taken by every run appended.
struct ZSubtitleMarkup {
    std::optional<QColor> color;
    bool italic = false;
    bool bold = false;

    // Tag kinds that switch a style, in the order the markup parsers number
    // them from their opening FONT kind: FONT, /FONT, I, /I, B, /B.
    enum Tag { FontOpen, FontClose, ItalicOpen, ItalicClose, BoldOpen, BoldClose };
    // Applies a parser's tag kind when it is one of those, counted from the
    // parser's fontOpenKind; fontColor gives the colour an opening FONT names.
    void applyTag(int kind, int fontOpenKind, const std::function<std::optional<QColor>()> &fontColor);
    void append(ZAttributedString &string, const QString &text) const;
};

class ZSubtitleParser {
public:
    explicit ZSubtitleParser(const QUrl &subtitleURL);
    virtual ~ZSubtitleParser();
    ZSubtitleParser(const ZSubtitleParser &) = delete;
    ZSubtitleParser &operator=(const ZSubtitleParser &) = delete;

    const QUrl &subtitleURL() const { return _subtitleURL; }

    // Reads the file in the "stringEncoding" option and parses its text: the
    // tracks that received cues (possibly none), or none when the file
    // cannot be read or the format does not recognise the text.
    virtual std::optional<ZSubtitleList> parseWithOptions(const QVariantMap &options, ZError *error);

    // The file's text; none with the file system's error when the file
    // cannot be read. The encoding must be a real one, never -1.
    std::optional<QString> stringWithEncoding(int encoding, ZError *error) const;

    // The format's parser; the base recognises nothing.
    virtual std::optional<ZSubtitleList> parseString(const QString &text, const QVariantMap &options,
                                                     ZError *error);

    // Bytes as text in the encoding: decoded whole when they decode (or,
    // failing that, when they are valid UTF-8), otherwise every valid
    // sequence up to the first character 0 (the empty text when nothing
    // decodes). A leading UTF-8 or UTF-16 byte-order mark chooses that
    // encoding instead, and is dropped.
    static QString decodeText(const QByteArray &data, int encoding);

    // Appends text as one run: no attributes without colour and flags,
    // otherwise the colour and the italic and bold markers given.
    static void mutableAttributedString(ZAttributedString &string, const QString &text,
                                        const std::optional<QColor> &color, bool italic, bool bold);

    // Files larger than this are refused: no subtitle file comes near it.
    static constexpr qint64 MaximumFileSize = 128 * 1024 * 1024;

private:
    QUrl _subtitleURL;
};
