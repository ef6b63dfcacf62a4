/*
 * Compares, searches, splits and trims strings by UTF-16 unit. Ranges given by callers are first
 * clipped to the text, and the searches and the token scan return positions in the whole text, not
 * in the range. The forms taking a range pointer move it past what they found, so a caller can
 * loop on one range until nothing is left; that pointer must not be null.
 */
#include "ZelvikString.h"

#include <QStringView>
#include <algorithm>

namespace {

// The space-separator category covers more than U+0020, for example the no-break space U+00A0 and
// the ideographic space U+3000.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isNewline(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// Only ASCII digits form number runs; digits of other scripts are compared as ordinary characters.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The range clipped to the text, so that a caller's stale range never reads
// outside the string.
ZRange clipped(const QString &text, ZRange range)
{
    // For a text of 5 units, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, text.size());
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, text.size() - location);
    return {location, length};
}

// The extension of the last path component, empty when it has none (a
// leading dot does not start an extension).
QStringView pathExtension(QStringView path)
{
    // Trailing slashes are dropped first, so "/a/b.mkv/" still gives "mkv"; a lone "/" is kept.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers both no dot (-1) and a leading dot (0), so ".mkv" has no extension.
    if (dot <= 0)
        return {};
    return name.mid(dot + 1);
}

qsizetype digitRunEnd(QStringView s, qsizetype i)
{
    while (i < s.size() && isAsciiDigit(s[i]))
        ++i;
    return i;
}

// Compares two runs of digits by value: leading zeros are ignored, then the
// longer run is the larger number, then the digits decide.
int compareDigitRuns(QStringView a, QStringView b)
{
    // Keeps the last digit, so "000" becomes "0" and not an empty run. Nothing is converted to an
    // integer, so long runs cannot overflow.
    auto stripZeros = [](QStringView v) {
        qsizetype i = 0;
        while (i + 1 < v.size() && v[i] == u'0')
            ++i;
        return v.mid(i);
    };
    a = stripZeros(a);
    b = stripZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}

ZCharacterSet::ZCharacterSet(const QString &characters) : _characters(characters) {}

ZCharacterSet ZCharacterSet::whitespaces()
{
    ZCharacterSet set;
    set._whitespaces = true;
    return set;
}

ZCharacterSet ZCharacterSet::whitespacesAndNewlines()
{
    ZCharacterSet set = whitespaces();
    set._newlines = true;
    return set;
}

ZCharacterSet ZCharacterSet::unitedWith(const QString &characters) const
{
    ZCharacterSet set = *this;
    set._characters += characters;
    return set;
}

bool ZCharacterSet::contains(QChar c) const
{
    return (_whitespaces && isBlank(c)) || (_newlines && isNewline(c)) || _characters.contains(c);
}

namespace ZString {

bool hasAnyExtension(const QString &path, const QStringList &extensions)
{
    const QStringView extension = pathExtension(path);
    if (extension.isEmpty())
        return false;
    // The candidates must be written without a dot, as "mkv".
    return std::any_of(extensions.begin(), extensions.end(), [&](const QString &candidate) {
        return extension.compare(candidate, Qt::CaseInsensitive) == 0;
    });
}

int caseInsensitiveNumericCompare(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            const qsizetype iEnd = digitRunEnd(a, i), jEnd = digitRunEnd(b, j);
            // Runs of equal value count as equal whatever their zeros, so "clip02" and "clip2"
            // compare as 0 although the strings differ.
            if (const int order = compareDigitRuns(QStringView(a).mid(i, iEnd - i), QStringView(b).mid(j, jEnd - j)))
                return order;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const char16_t ca = a[i].toCaseFolded().unicode(), cb = b[j].toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const qsizetype restA = a.size() - i, restB = b.size() - j;
    // One string has run out, so the one with text left sorts last: "clip" comes before "clip2".
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

ZRange rangeOfString(const QString &text, const QString &target, ZRange range)
{
    range = clipped(text, range);
    // An empty target counts as not found, which also keeps loops over the pointer form from
    // matching forever in place.
    if (target.isEmpty())
        return {ZNotFound, 0};
    const qsizetype found = QStringView(text).mid(range.location, range.length).indexOf(target, 0, Qt::CaseInsensitive);
    if (found < 0)
        return {ZNotFound, 0};
    return {range.location + found, target.size()};
}

ZRange rangeOfString(const QString &text, const QString &target, ZRange *range)
{
    const ZRange found = rangeOfString(text, target, *range);
    if (found.location != ZNotFound) {
        // Searching "abcABC" for "bc" from {0, 6} returns {1, 2} and leaves {3, 3}; the next call
        // returns {4, 2} and leaves {6, 0}.
        const qsizetype end = clipped(text, *range).end();
        *range = {found.end(), end - found.end()};
    }
    return found;
}

ZRange tokenRangeForDelimiterSet(const QString &text, const ZCharacterSet &delimiters, ZRange *range)
{
    // With "  ab cd" and blanks as delimiters, {0, 7} yields the token {2, 2} and leaves {4, 3};
    // the following call skips the blank and yields {5, 2}.
    const ZRange scan = clipped(text, *range);
    qsizetype start = scan.location;
    while (start < scan.end() && delimiters.contains(text[start]))
        ++start;
    qsizetype end = start;
    while (end < scan.end() && !delimiters.contains(text[end]))
        ++end;
    *range = {end, scan.end() - end};
    return {start, end - start};
}

void removeLeftWhitespaces(QString &text)
{
    qsizetype count = 0;
    while (count < text.size() && isBlank(text[count]))
        ++count;
    // The count reaches the full size only for empty or all-blank text, which is left alone.
    if (count < text.size())
        text.remove(0, count);
}

void removeRightWhitespaces(QString &text)
{
    qsizetype keep = text.size();
    while (keep > 0 && isBlank(text[keep - 1]))
        --keep;
    if (keep > 0)
        text.truncate(keep);
}

int replaceOccurrencesOfString(QString &text, const QString &target, const QString &replacement)
{
    if (target.isEmpty())
        return 0;
    int count = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(target, at, Qt::CaseInsensitive)) >= 0) {
        text.replace(at, target.size(), replacement);
        // Continuing after the inserted text keeps it from being searched again: replacing "a" by
        // "aa" in "aa" ends with "aaaa" and a count of 2.
        at += replacement.size();
        ++count;
    }
    return count;
}

}
