#include "ZSubtitleParser_TXT.h"

#include "Platform/Localization.h"
#include "Subtitle/SubtitleColor.h"

#include <QFileInfo>

#include <cmath>

namespace {

// glibc refuses a bare "{" at the start of an extended expression, so the
// braces are escaped.
const char *const microDVDPattern = "\\{([0-9]+)\\}\\{([0-9]*)\\}(.*)";
const char *const mpl2Pattern = "\\[([0-9]+)\\]\\[([0-9]*)\\](.*)";
const char *const tmPlayerPattern = "([0-9]+):([0-9]+):([0-9]+).(.*)";

bool isDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}

ZSubtitleParser_TXT::ZSubtitleParser_TXT(const QUrl &subtitleURL)
    : ZSubtitleParser(subtitleURL),
      _fontDelimSet(ZCharacterSet::whitespacesAndNewlines().unitedWith(QStringLiteral("{}:;='\"")))
{
}

ZSubtitleParser_TXT::~ZSubtitleParser_TXT() = default;

void ZSubtitleParser_TXT::readyWithOptions(const QVariantMap &options)
{
    _fps = options.contains(ZSubtitleOptionMovieFps) ? options.value(ZSubtitleOptionMovieFps).toFloat() : 0;
}

std::optional<ZSubtitleList> ZSubtitleParser_TXT::parseString(const QString &text, const QVariantMap &options,
                                                              ZError *)
{
    readyWithOptions(options);
    _subtitle = std::make_shared<ZSubtitle>(subtitleURL());
    _subtitle->setType(QStringLiteral("TXT"));
    _subtitle->setTrackName(ZLocalized("External Subtitle"));
    _subtitle->setEmbedded(false);

    LineHandler handler = nullptr;
    _replacePipeCharacterWithNewLine = true;
    // Blank lines and spaces before the first cue do not hide the format.
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    const QChar first = start < text.size() ? text[start] : QChar();
    if (first == u'{') {
        _subtitle->setName(QStringLiteral("MicroDVD"));
        _linePattern = std::make_unique<CSRegex>(microDVDPattern);
        handler = &ZSubtitleParser_TXT::parseTokenString_MicroDVD;
    } else if (first == u'[') {
        _subtitle->setName(QStringLiteral("MPL2"));
        _linePattern = std::make_unique<CSRegex>(mpl2Pattern);
        handler = &ZSubtitleParser_TXT::parseTokenString_MPL2;
    } else if (first >= u'0' && first <= u'9') {
        qsizetype lineEnd = start;
        while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
            ++lineEnd;
        const QStringView firstLine = QStringView(text).mid(start, lineEnd - start);
        float begin = -1;
        float end = -1;
        parse_TIMES(firstLine, &begin, &end);
        if (isIndexString(firstLine) || (begin >= 0 && end >= 0)) {
            if (QFileInfo(subtitleURL().path()).suffix().compare(QLatin1String("srt"), Qt::CaseInsensitive) == 0)
                _subtitle->setType(QStringLiteral("SRT"));
            _subtitle->setName(QStringLiteral("SubRip"));
            handler = &ZSubtitleParser_TXT::parseTokenString_SRT;
            _replacePipeCharacterWithNewLine = false;
        } else {
            _subtitle->setName(QStringLiteral("TMPlayer"));
            _linePattern = std::make_unique<CSRegex>(tmPlayerPattern);
            handler = &ZSubtitleParser_TXT::parseTokenString_TMPlayer;
        }
    } else {
        _subtitle.reset();
        return std::nullopt;
    }

    _ms.clear();
    _hasText = false;
    _beginTime = -1;
    _endTime = -1;
    const QStringView source(text);
    const auto nextLine = [&](qsizetype *at) {
        while (*at < source.size() && (source[*at] == u'\r' || source[*at] == u'\n'))
            ++*at;
        const qsizetype start = *at;
        while (*at < source.size() && source[*at] != u'\r' && source[*at] != u'\n')
            ++*at;
        return source.mid(start, *at - start);
    };
    qsizetype at = 0;
    QStringView line = nextLine(&at);
    while (!line.isEmpty()) {
        _nextLine = nextLine(&at);
        (this->*handler)(line);
        line = _nextLine;
    }
    addPendingSubRipCue();

    ZSubtitleList subtitles;
    if (!_subtitle->isEmpty()) {
        _subtitle->checkEndTimes();
        subtitles.push_back(_subtitle);
    }
    _subtitle.reset();
    _linePattern.reset();
    return subtitles;
}

void ZSubtitleParser_TXT::addPendingSubRipCue()
{
    if (_beginTime >= 0 && _hasText)
        parseSubtitleString(_ms, _beginTime, _endTime);
    _ms.clear();
    _hasText = false;
}

void ZSubtitleParser_TXT::addCountedCue(QStringView line, float unitsPerSecond)
{
    const std::optional<QStringList> groups = _linePattern->capturedSubstringsOfString(line.toString());
    if (!groups || groups->size() < 4)
        return;
    const double begin = groups->at(1).toDouble();
    const double end = groups->at(2).toDouble();
    _beginTime = float(begin / unitsPerSecond);
    _endTime = end == 0 ? -1 : float(end / unitsPerSecond);
    parseSubtitleString(groups->at(3), _beginTime, _endTime);
}

void ZSubtitleParser_TXT::parseTokenString_MicroDVD(QStringView line)
{
    addCountedCue(line, std::isfinite(_fps) && _fps > 0 ? _fps : DefaultFps);
}

void ZSubtitleParser_TXT::parseTokenString_MPL2(QStringView line)
{
    addCountedCue(line, 10);
}

void ZSubtitleParser_TXT::parseTokenString_TMPlayer(QStringView line)
{
    const std::optional<QStringList> groups = _linePattern->capturedSubstringsOfString(line.toString());
    if (!groups || groups->size() < 5)
        return;
    const double seconds = groups->at(1).toDouble() * 3600 + groups->at(2).toDouble() * 60 + groups->at(3).toDouble();
    _beginTime = float(seconds);
    _endTime = -1;
    parseSubtitleString(groups->at(4), _beginTime, _endTime);
}

void ZSubtitleParser_TXT::parseTokenString_SRT(QStringView line)
{
    if (_beginTime < 0) {
        parse_TIMES(line, &_beginTime, &_endTime);
        return;
    }
    // Digits end the cue only as the index of a next cue: a time line
    // follows them. Otherwise they are text ("1984").
    float nextBegin = -1;
    float nextEnd = -1;
    parse_TIMES(_nextLine, &nextBegin, &nextEnd);
    if (isIndexString(line) && nextBegin >= 0) {
        addPendingSubRipCue();
        _beginTime = -1;
        _endTime = -1;
        return;
    }
    if (_hasText)
        _ms += u'\n';
    _ms += line;
    _hasText = true;
}

bool ZSubtitleParser_TXT::isIndexString(QStringView line)
{
    return isDigits(line.trimmed());
}

void ZSubtitleParser_TXT::parse_TIMES(QStringView line, float *beginTime, float *endTime)
{
    if (line.size() < 29 || line[2] != u':' || line[5] != u':' || line[8] != u',')
        return;
    // hours, minutes, seconds, milliseconds, the arrow, and the same again.
    QList<QStringView> tokens;
    qsizetype at = 0;
    while (at < line.size() && tokens.size() < 9) {
        const auto isDelimiter = [&](qsizetype i) {
            const QChar c = line[i];
            return c == u':' || c == u',' || c == u' ' || c == u'\t';
        };
        while (at < line.size() && isDelimiter(at))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && !isDelimiter(at))
            ++at;
        if (at > start)
            tokens << line.mid(start, at - start);
    }
    if (tokens.size() < 9)
        return;
    double times[2];
    for (int t = 0; t < 2; ++t) {
        const QStringView *parts = tokens.constData() + (t == 0 ? 0 : 5);
        double values[4];
        for (int p = 0; p < 4; ++p) {
            if (parts[p].size() > 9 || !isDigits(parts[p]))
                return;
            values[p] = parts[p].toInt();
        }
        times[t] = values[0] * 3600 + values[1] * 60 + values[2] + values[3] / 1000;
    }
    *beginTime = float(times[0]);
    *endTime = float(times[1]);
}

std::optional<QColor> ZSubtitleParser_TXT::parse_FONT(const QString &attributes) const
{
    if (attributes.isEmpty())
        return SubtitleColor::colorFromSMIString(QString());
    ZRange range{0, attributes.size()};
    const ZRange name = ZString::tokenRangeForDelimiterSet(attributes, _fontDelimSet, &range);
    if (QStringView(attributes).mid(name.location, name.length).compare(QLatin1String("color"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const ZRange value = ZString::tokenRangeForDelimiterSet(attributes, _fontDelimSet, &range);
    return SubtitleColor::colorFromSMIString(attributes.mid(value.location, value.length));
}

ZSubtitleParser_TXT::Tag ZSubtitleParser_TXT::txtTagWithRange(const QString &text, ZRange *range)
{
    Tag tag;
    const qsizetype open = text.indexOf(u'<', range->location);
    const qsizetype close = open < 0 || open >= range->end() ? -1 : text.indexOf(u'>', open + 1);
    if (close < 0 || close >= range->end()) {
        *range = ZRange{range->end(), 0};
        return tag;
    }
    *range = ZRange{close + 1, range->end() - close - 1};
    const bool closing = open + 1 < close && text[open + 1] == u'/';
    const qsizetype insideStart = open + (closing ? 2 : 1);
    ZRange inside{insideStart, close - insideStart};
    const ZRange name = ZString::tokenRangeForDelimiterSet(text, ZCharacterSet::whitespacesAndNewlines(), &inside);
    const QStringView nameText = QStringView(text).mid(name.location, name.length);
    tag.range = ZRange{open, close + 1 - open};
    static const char *const names[] = {"font", "i", "b"};
    for (int n = 0; n < 3; ++n) {
        if (nameText.compare(QLatin1String(names[n]), Qt::CaseInsensitive) == 0) {
            tag.kind = FontOpen + 2 * n + (closing ? 1 : 0);
            tag.attributes = text.mid(inside.location, inside.length).trimmed();
            return tag;
        }
    }
    // Only something that reads as a tag name right after "<" is a tag.
    tag.kind = name.location == insideStart && name.length > 0 && nameText.front().isLetter() ? UnknownTag : NoTag;
    return tag;
}

ZAttributedString ZSubtitleParser_TXT::parseSubtitleString(const QString &string) const
{
    QString text = string;
    ZString::removeRightWhitespaces(text);
    if (text.isEmpty())
        return ZAttributedString();
    if (_replacePipeCharacterWithNewLine)
        text.replace(u'|', u'\n');

    ZAttributedString styled;
    ZSubtitleMarkup markup;
    qsizetype pending = 0;
    ZRange range{0, text.size()};
    while (range.length > 0) {
        const Tag tag = txtTagWithRange(text, &range);
        if (tag.kind == NoTag)
            continue;
        // Unknown tags (underline, ruby...) are dropped; their text stays.
        markup.append(styled, text.mid(pending, tag.range.location - pending));
        pending = tag.range.end();
        markup.applyTag(tag.kind, FontOpen, [&] { return parse_FONT(tag.attributes); });
    }
    markup.append(styled, text.mid(pending));
    return styled;
}

void ZSubtitleParser_TXT::parseSubtitleString(const QString &string, float beginTime, float endTime)
{
    if (!_subtitle)
        return;
    const ZAttributedString styled = parseSubtitleString(string);
    // An empty cue with an open end still ends the open cue before it.
    if (!styled.isEmpty() || endTime < 0)
        _subtitle->addString(styled, beginTime, endTime);
}
