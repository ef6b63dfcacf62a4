/*
 * Turns SubStation Alpha scripts, from a text file, an AVI movie or Matroska blocks, into styled
 * subtitle text. For a file, the style table is read first, then the field order of the events,
 * then each event, and all events are gathered in one track. An event is cut at its commas by that
 * field order, its style sets the default colour, bold and italic, and override blocks in braces
 * change them along the text. Style tables, field order and current defaults are members, so a
 * track's styles must be set before its events are parsed, and each event overwrites the defaults
 * of the one before.
 */
#include "ZSubtitleParser_SSA.h"

#include "Platform/Localization.h"
#include "Subtitle/AviScriptChunk.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Line breaks do not count as blank, so the skip in nextSectionStart stops at the end of an empty
// line and leaves the next line to its loop.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The result is a view of the same characters, not a copy, so the text behind it has to outlive
// it.
QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The -1 for any other character is what colorFromSSAString uses to find where the digits end.
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The first line at or after from that begins with "[": where the section
// after the events begins.
qsizetype nextSectionStart(const QString &text, qsizetype from)
{
    // The search starts at a line break, so the rest of the line holding from is passed over. Only
    // a "[" that is first on its line, after blanks, counts; one inside an event's line does not
    // end the events.
    for (qsizetype at = text.indexOf(u'\n', from); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        qsizetype start = at + 1;
        while (start < text.size() && isBlank(text[start]))
            ++start;
        if (start < text.size() && text[start] == u'[')
            return start;
    }
    return text.size();
}

}

ZSubtitleParser_SSA::ZSubtitleParser_SSA(const QUrl &subtitleURL) : ZSubtitleParser(subtitleURL) {}

ZSubtitleParser_SSA::~ZSubtitleParser_SSA() = default;

const QStringList &ZSubtitleParser_SSA::matroskaFormats()
{
    // "Text" stands last because reading an event stops at that field and takes all that remains.
    // There is no "Start" or "End", so a block read in this order yields no times.
    static const QStringList formats{"ReadOrder", "Layer", "Style", "Name", "MarginL",
                                     "MarginR", "MarginV", "Effect", "Text"};
    return formats;
}

std::optional<ZSubtitleList> ZSubtitleParser_SSA::parseWithOptions(const QVariantMap &options, ZError *error)
{
    const QString path = subtitleURL().toLocalFile();
    if (QFileInfo(path).suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) != 0)
        return ZSubtitleParser::parseWithOptions(options, error);
    QString reason;
    const std::optional<QByteArray> script = AviScriptChunk::scriptInMovie(path, &reason);
    if (!script) {
        if (error)
            *error = ZError{QStringLiteral("File"), 0, reason};
        return std::nullopt;
    }
    // A movie without a script is no failure: it gives an empty list, while a failed search above
    // gives none and an error.
    if (script->isEmpty())
        return ZSubtitleList();
    const int encoding = options.value(ZSubtitleOptionStringEncoding, -1).toInt();
    return parseString(decodeText(*script, encoding), options, error);
}

std::optional<ZSubtitleList> ZSubtitleParser_SSA::parseString(const QString &text, const QVariantMap &, ZError *)
{
    auto subtitle = std::make_shared<ZSubtitle>(subtitleURL());
    subtitle->setType(QStringLiteral("SSA"));
    subtitle->setTrackName(ZLocalized("External Subtitle"));
    subtitle->setEmbedded(false);

    const ZRange all{0, text.size()};
    ZRange styles = ZString::rangeOfString(text, QStringLiteral("[V4 Styles]"), all);
    if (styles.location == ZNotFound)
        styles = ZString::rangeOfString(text, QStringLiteral("[V4+ Styles]"), all);
    if (styles.location == ZNotFound)
        return ZSubtitleList();
    // The search begins after the styles heading, so an events section counts only when it follows
    // the styles.
    const ZRange events =
        ZString::rangeOfString(text, QStringLiteral("[Events]"), ZRange{styles.end(), text.size() - styles.end()});
    if (events.location == ZNotFound)
        return ZSubtitleList();
    // The styles text runs from its heading up to the events heading, which keeps "Format:" of the
    // events out of the style table. Track 0 is the number the event loop below passes as well.
    setStyles(0, text.mid(styles.location, events.location - styles.location));

    // The events end where the next section begins ("[Fonts]", "[Graphics]"
    // after them hold no event text).
    const qsizetype eventsEnd = nextSectionStart(text, events.end());
    ZRange range{events.end(), eventsEnd - events.end()};
    // This also moves the range past the "Format:" line, so the search for events starts after it.
    _formats = formatForTitle(QStringLiteral("Format:"), text, &range).value_or(QStringList());

    // Both stay 0 when the field order names no such time before "Text".
    float beginTime = 0;
    float endTime = 0;
    const QString keyword = QStringLiteral("Dialogue:");
    ZRange found = ZString::rangeOfString(text, keyword, range);
    while (found.location != ZNotFound) {
        const qsizetype start = found.end();
        const ZRange rest{start, eventsEnd - start};
        const ZRange next = ZString::rangeOfString(text, keyword, rest);
        // An event reaches to the next keyword, not to the end of its line, so text broken over
        // several lines stays whole. The line break left at its end is cut off by
        // parseSubtitleString.
        const qsizetype end = next.location == ZNotFound ? eventsEnd : next.location;
        const ZAttributedString styled =
            parseSubtitleString(0, text.mid(start, end - start), &beginTime, &endTime);
        // A time that does not read drops the event.
        if (beginTime >= 0 && endTime >= 0)
            subtitle->addString(styled, beginTime, endTime);
        found = next;
    }

    if (subtitle->isEmpty())
        return ZSubtitleList();
    subtitle->checkEndTimes();
    return ZSubtitleList{subtitle};
}

std::optional<QStringList> ZSubtitleParser_SSA::formatForTitle(const QString &title, const QString &text,
                                                               ZRange *range)
{
    const ZRange found = ZString::rangeOfString(text, title, *range);
    if (found.location == ZNotFound)
        return std::nullopt;
    qsizetype lineEnd = text.indexOf(u'\n', found.end());
    // A line break beyond the range is ignored, and a last line without one ends with the range.
    if (lineEnd < 0 || lineEnd >= range->end())
        lineEnd = range->end();
    // The limit keeps the remaining length at 0, not -1, when the line ends with the range.
    const qsizetype next = std::min(lineEnd + 1, range->end());
    *range = ZRange{next, range->end() - next};
    QStringView line = QStringView(text).mid(found.end(), lineEnd - found.end());
    if (line.endsWith(u'\r'))
        line.chop(1);
    QStringList fields;
    // Empty fields are kept: "a,,b" gives three. setStyles pairs names and values by position, so
    // dropping one would shift all that follow.
    for (const QStringView field : line.split(u','))
        fields << trimmedBlanks(field).toString();
    return fields;
}

void ZSubtitleParser_SSA::setStyles(int trackNumber, const QString &styles)
{
    ZRange range{0, styles.size()};
    // Moves the range past the "Format:" line, so only style lines after it are read. Without that
    // line the track keeps whatever table it had.
    const std::optional<QStringList> format = formatForTitle(QStringLiteral("Format:"), styles, &range);
    if (!format)
        return;
    StyleTable table;
    // Each call shortens the range, which is what ends the loop once no "Style:" is left.
    while (const std::optional<QStringList> values = formatForTitle(QStringLiteral("Style:"), styles, &range)) {
        // Fields beyond the "Format:" line's, or missing from the line, are
        // left out.
        Style style;
        const qsizetype count = std::min(format->size(), values->size());
        for (qsizetype i = 0; i < count; ++i)
            style.fields.insert(format->at(i), values->at(i));
        // The check matters because colorFromSSAString answers white for an empty text; a style
        // without the field must have no colour instead.
        if (style.fields.contains(QStringLiteral("PrimaryColour")))
            style.primaryColour = colorFromSSAString(style.fields.value(QStringLiteral("PrimaryColour")));
        // Of two styles with the same name, the later one wins.
        table.insert(style.fields.value(QStringLiteral("Name")), style);
    }
    // Replaces any earlier table of this track as a whole.
    _styles.insert(trackNumber, table);
}

const ZSubtitleParser_SSA::StyleTable *ZSubtitleParser_SSA::styles(int trackNumber) const
{
    // The pointer leads into _styles, so it should not be kept across a call of setStyles.
    const auto table = _styles.constFind(trackNumber);
    return table == _styles.constEnd() ? nullptr : &*table;
}

QStringView ZSubtitleParser_SSA::eventStringWithString(const QString &event, ZRange *range)
{
    // Takes the value up to the next comma: from "0,Main,Hi" the first call gives "0" and leaves
    // "Main,Hi" in the range. When no comma is left the range does not move, so another call gives
    // the same value again. The view points into the event, which must outlive it.
    const qsizetype comma = event.indexOf(u',', range->location);
    if (comma < 0 || comma >= range->end())
        return QStringView(event).mid(range->location, range->length);
    const QStringView value = QStringView(event).mid(range->location, comma - range->location);
    *range = ZRange{comma + 1, range->end() - comma - 1};
    return value;
}

ZSubtitleParser_SSA::StyleTable::const_iterator ZSubtitleParser_SSA::findStyle(const StyleTable &table,
                                                                               const QString &name) const
{
    // The named style comes first, then the two spellings of the default. With none of them in the
    // table the result is its constEnd, which the caller has to test for.
    for (const QString &candidate : {name, QStringLiteral("Default"), QStringLiteral("*Default")}) {
        const auto style = table.constFind(candidate);
        if (style != table.constEnd())
            return style;
    }
    return table.constEnd();
}

ZAttributedString ZSubtitleParser_SSA::parseSubtitleString(int trackNumber, const QString &event, float *beginTime,
                                                           float *endTime)
{
    ZRange range{0, event.size()};
    QString text;
    QString styleName;
    for (const QString &field : std::as_const(_formats)) {
        if (field == QLatin1String("Text")) {
            // Takes the whole rest without looking for commas, so "Yes, sir" stays in one piece.
            // Fields named after "Text" are not read.
            text = event.mid(range.location, range.length);
            while (!text.isEmpty() && (text.back() == u'\r' || text.back() == u'\n'))
                text.chop(1);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            break;
        }
        // A value is taken for every field, even one that is not used, because that is what moves
        // the range to the next field.
        const QStringView value = trimmedBlanks(eventStringWithString(event, &range));
        if (field == QLatin1String("Style"))
            styleName = value.toString();
        else if (field == QLatin1String("Start") && beginTime)
            *beginTime = ssaTimeFromString(value);
        else if (field == QLatin1String("End") && endTime)
            *endTime = ssaTimeFromString(value);
    }

    // The defaults are members and still hold the previous event's style; without this an event
    // whose style is not found would inherit it.
    _defaultColor.reset();
    _defaultBold = false;
    _defaultItalic = false;
    if (const StyleTable *table = styles(trackNumber)) {
        const auto style = findStyle(*table, styleName);
        if (style != table->constEnd()) {
            _defaultColor = style->primaryColour;
            _defaultBold = style->fields.value(QStringLiteral("Bold")) == QLatin1String("1");
            _defaultItalic = style->fields.value(QStringLiteral("Italic")) == QLatin1String("1");
        }
    }
    return styleAppliedString(text);
}

ZAttributedString ZSubtitleParser_SSA::parseSubtitleString(int trackNumber, const QString &block)
{
    // The fixed order is filled in only while none is known, so an order already read from a file
    // stays in force.
    if (_formats.isEmpty())
        _formats = matroskaFormats();
    return parseSubtitleString(trackNumber, block, nullptr, nullptr);
}

ZAttributedString ZSubtitleParser_SSA::styleAppliedString(const QString &string) const
{
    QString text = string;
    // Replaced before the scan, so that the positions of blocks and of pending all refer to the
    // same final text.
    ZString::replaceOccurrencesOfString(text, QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QLatin1String("\\h"), QLatin1String(" "));
    ZAttributedString styled;
    if (text.isEmpty())
        return styled;

    const ZSubtitleMarkup defaultMarkup{_defaultColor, _defaultItalic, _defaultBold};
    ZSubtitleMarkup markup = defaultMarkup;
    // The start of the text not yet added. In "a{\b1}b" the block covers positions 1 to 5: "a" is
    // added plain, pending becomes 6, and "b" is added in bold after the loop.
    qsizetype pending = 0;
    ZRange range{0, text.size()};
    for (;;) {
        const Block block = ssaTagWithRange(text, &range);
        if (block.kind == NoBlock)
            break;
        // Must come before the switch: the text ahead of a block still has the markup from before
        // it.
        markup.append(styled, text.mid(pending, block.range.location - pending));
        pending = block.range.end();
        switch (block.kind) {
        case BoldOn: markup.bold = true; break;
        case BoldOff: markup.bold = false; break;
        case ItalicOn: markup.italic = true; break;
        case ItalicOff: markup.italic = false; break;
        // A colour command without a value goes back to the colour of the event's style, which may
        // be none.
        case ColorBlock: markup.color = block.value ? colorFromSSAString(*block.value) : _defaultColor; break;
        case ResetBlock: markup = defaultMarkup; break;
        default: break;
        }
    }
    // Adds what follows the last block, including a "{" that is never closed.
    markup.append(styled, text.mid(pending));
    return styled;
}

ZSubtitleParser_SSA::Block ZSubtitleParser_SSA::ssaTagWithRange(const QString &text, ZRange *range)
{
    Block block;
    const qsizetype end = std::min(range->end(), text.size());
    const qsizetype open = text.indexOf(u'{', range->location);
    const qsizetype close = open < 0 || open >= end ? -1 : text.indexOf(u'}', open + 1);
    // An unclosed "{" also ends the scan: the emptied range and NoBlock tell the caller to treat
    // the rest as text.
    if (close < 0 || close >= end) {
        *range = ZRange{end, 0};
        return block;
    }
    block.range = ZRange{open, close + 1 - open};
    *range = ZRange{close + 1, end - close - 1};
    const QStringView inside = QStringView(text).mid(open + 1, close - open - 1);
    const qsizetype slash = inside.indexOf(u'\\');
    // Braces without a backslash leave the markup as it is, but their content is still left out of
    // the shown text.
    if (slash < 0) {
        block.kind = PlainBlock;
        return block;
    }
    const QStringView command = inside.mid(slash + 1);
    // The value runs to the next command or the end of the block.
    const auto valueAfter = [&](qsizetype length) -> std::optional<QString> {
        // The length is that of the command's name: for "c&H0000FF&\b1" and length 1 the value is
        // "&H0000FF&".
        QStringView value = command.mid(length);
        const qsizetype nextCommand = value.indexOf(u'\\');
        if (nextCommand >= 0)
            value = value.left(nextCommand);
        if (value.isEmpty())
            return std::nullopt;
        return value.toString();
    };
    if (command.startsWith(u'b')) {
        block.kind = command.mid(1).startsWith(u'1') ? BoldOn : BoldOff;
    } else if (command.startsWith(u'i')) {
        block.kind = command.mid(1).startsWith(u'1') ? ItalicOn : ItalicOff;
    } else if (command.startsWith(u'c') || (command.size() >= 2 && command[1] == u'c' && command[0] >= u'1' &&
                                            command[0] <= u'4')) {
        // The name is "c" alone or a digit from 1 to 4 and "c", so the value starts after one or
        // two characters.
        const qsizetype length = command.startsWith(u'c') ? 1 : 2;
        // "\clip" is no colour.
        const QStringView after = command.mid(length);
        // The character after the name decides. Nothing or a backslash there still means a colour
        // command, one without a value.
        block.kind = after.isEmpty() || after.front() == u'&' || after.front() == u'H' || after.front() == u'\\'
                         ? ColorBlock
                         : OtherBlock;
        if (block.kind == ColorBlock)
            block.value = valueAfter(length);
    } else if (command.startsWith(u'r')) {
        block.kind = ResetBlock;
        block.value = valueAfter(1);
    } else {
        block.kind = OtherBlock;
    }
    return block;
}

QColor ZSubtitleParser_SSA::colorFromSSAString(const QString &text)
{
    if (!text.startsWith(QLatin1String("&H")))
        return QColor(255, 255, 255);
    QStringView digits = QStringView(text).mid(2);
    qsizetype count = 0;
    // Stops at the first character that is no digit, such as the "&" that closes "&H00FF8000&".
    // That text leaves "00FF8000", then "FF8000" without its alpha: blue 255, green 128, red 0.
    while (count < digits.size() && hexValue(digits[count]) >= 0)
        ++count;
    digits = digits.left(count);
    // Longer texts keep their last eight digits; an odd count is read as
    // if it had a leading 0.
    if (digits.size() > 8)
        digits = digits.right(8);
    QString padded = digits.size() % 2 ? QStringLiteral("0") + digits.toString() : digits.toString();
    // Leaves at most three pairs, which the index into components below relies on.
    if (padded.size() == 8)
        padded.remove(0, 2);  // alpha
    int components[3] = {255, 255, 255};  // blue, green, red
    // Pairs fill the array from its end: "FF" sets red alone, and "FFF", padded to "0FFF", sets
    // green to 15 and red to 255. "&H" without digits has no pair and stays white.
    const qsizetype pairs = padded.size() / 2;
    // Six digits are blue, green, red; four green and red; two red alone.
    for (qsizetype pair = 0; pair < pairs; ++pair)
        components[3 - pairs + pair] = hexValue(padded[2 * pair]) * 16 + hexValue(padded[2 * pair + 1]);
    return QColor(components[2], components[1], components[0]);
}

// Reads up to four numbers, each followed by its own separator, and stops at the first that does
// not fit: "1:02:03.45" gives 3723.45, and "1:" gives 3600. A leading minus sign is no digit, so
// such a time gives -1 and parseString drops the event.
float ZSubtitleParser_SSA::ssaTimeFromString(QStringView text)
{
    // Hours, minutes, seconds and hundredths; parts after the first that do
    // not read count 0.
    text = trimmedBlanks(text);
    long long parts[4] = {0, 0, 0, 0};
    const char separators[3] = {':', ':', '.'};
    qsizetype at = 0;
    for (int part = 0; part < 4; ++part) {
        qsizetype digits = 0;
        // At most nine digits are taken for a part, so neither the conversion nor the
        // multiplication by 3600 can overflow.
        while (at + digits < text.size() && digits < 9 && text[at + digits] >= u'0' && text[at + digits] <= u'9')
            ++digits;
        if (digits == 0) {
            if (part == 0)
                return -1;
            break;
        }
        parts[part] = text.mid(at, digits).toLongLong();
        at += digits;
        // With another character in the separator's place the later parts stay 0.
        if (part == 3 || at >= text.size() || text[at] != QLatin1Char(separators[part]))
            break;
        ++at;
    }
    // Summed as double and narrowed once at the end, so rounding to float happens a single time.
    return float(double(parts[0] * 3600 + parts[1] * 60 + parts[2]) + double(parts[3]) * 0.01);
}
