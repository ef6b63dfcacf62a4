#pragma once
// String operations shared by the whole program: extension tests, the
// ordering of folder listings, case-insensitive searching in ranges, token
// scanning and trimming. Pure functions, safe on any thread.
#include <QString>
#include <QStringList>

// A span of UTF-16 units in a string.
struct ZRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const ZRange &) const = default;
};

// The location of a range that found nothing.
inline constexpr qsizetype ZNotFound = -1;

// A set of characters for token scanning: the blanks-and-tabs set, line
// breaks, and any characters listed explicitly.
class ZCharacterSet {
public:
    explicit ZCharacterSet(const QString &characters = {});
    static ZCharacterSet whitespaces();             // blanks and tabs
    static ZCharacterSet whitespacesAndNewlines();  // the above plus line breaks

    ZCharacterSet unitedWith(const QString &characters) const;
    bool contains(QChar c) const;

private:
    QString _characters;
    bool _whitespaces = false;
    bool _newlines = false;
};

namespace ZString {

// True when the path's extension equals one of the extensions, ignoring case;
// false for a path without an extension.
bool hasAnyExtension(const QString &path, const QStringList &extensions);

// Orders ignoring case, runs of digits compared by value ("clip2" < "Clip10").
// Negative, zero or positive.
int caseInsensitiveNumericCompare(const QString &a, const QString &b);

// Case-insensitive literal search of target inside range of text; a range
// with location ZNotFound when absent.
ZRange rangeOfString(const QString &text, const QString &target, ZRange range);

// The same search within *range; when found, *range is advanced to start
// right after the match (its end stays), otherwise it is left unchanged.
ZRange rangeOfString(const QString &text, const QString &target, ZRange *range);

// Within *range: skips delimiters, then takes the run of non-delimiters and
// returns it (length 0 at the end). *range then starts at the run's end; the
// delimiter after the token is not consumed.
ZRange tokenRangeForDelimiterSet(const QString &text, const ZCharacterSet &delimiters, ZRange *range);

// Remove leading, respectively trailing, blanks and tabs. A string made only
// of blanks and tabs is left as it is.
void removeLeftWhitespaces(QString &text);
void removeRightWhitespaces(QString &text);

// Replaces every case-insensitive occurrence of target; the number replaced.
int replaceOccurrencesOfString(QString &text, const QString &target, const QString &replacement);

}
