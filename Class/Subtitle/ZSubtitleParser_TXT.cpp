#include "ZSubtitleParser_TXT.h"

#include "Platform/Localization.h"
#include "Subtitle/SubtitleColor.h"

#include <QFileInfo>

#include <cmath>
#include <utility>
#include <vector>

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

// A download can leave lines before the first cue ("Content-Type: ..."):
// up to this many lines that are no subtitle line are passed over.
constexpr int strayLinesPassed = 5;

// True when the line begins with a MicroDVD frame pair "{1}{25}" (or, in
// square brackets, an MPL2 pair); the second number may be missing.
bool beginsCountedCue(QStringView line, QChar open, QChar close)
{
    qsizetype at = 0;
    for (int field = 0; field < 2; ++field) {
        if (at >= line.size() || line[at] != open)
            return false;
        const qsizetype digits = ++at;
        while (at < line.size() && line[at] >= u'0' && line[at] <= u'9')
            ++at;
        if ((field == 0 && at == digits) || at >= line.size() || line[at] != close)
            return false;
        ++at;
    }
    return true;
}

// The frame rate a first MicroDVD cue "{1}{1}23.976" gives, by the
// convention every reader follows: both frames 1 or 0, and a number first
// in the text, a movie's rate (1 to 1000 frames a second).
std::optional<float> frameRateOfCue(const QStringList &groups)
{
    if (groups.at(1).toDouble() > 1 || groups.at(2).toDouble() > 1)
        return std::nullopt;
    const QStringView text = QStringView(groups.at(3)).trimmed();
    qsizetype length = 0;
    while (length < text.size() && ((text[length] >= u'0' && text[length] <= u'9') || text[length] == u'.'))
        ++length;
    bool ok = false;
    const float fps = text.left(length).toFloat(&ok);
    if (!ok || !(fps >= 1 && fps <= 1000))
        return std::nullopt;
    return fps;
}

// The italic and bold switches of a line or of a whole cue.
struct LineStyle {
    bool italic = false;
    bool bold = false;

    // Switched on by the value of a style code: "i", "b" or both ("b,i").
    void apply(QStringView value)
    {
        for (const QChar c : value) {
            italic = italic || c.toLower() == u'i';
            bold = bold || c.toLower() == u'b';
        }
    }
    // The text between I and B tags of the switches on and not in outer.
    QString tagged(const QString &text, const LineStyle &outer) const
    {
        QString result = text;
        if (italic && !outer.italic)
            result = QStringLiteral("<i>") + result + QStringLiteral("</i>");
        if (bold && !outer.bold)
            result = QStringLiteral("<b>") + result + QStringLiteral("</b>");
        return result;
    }
};

// The length of the control code ("{y:i}", "{c:$0000ff}", "{f:Arial}": a
// letter, ":" and a value) at the start of text; 0 when there is none.
qsizetype controlCodeLength(QStringView text)
{
    if (text.size() < 4 || text[0] != u'{' || text[2] != u':' || !text[1].isLetter() || text[1].unicode() >= 0x80)
        return 0;
    for (qsizetype at = 3; at < text.size(); ++at) {
        if (text[at] == u'}')
            return at + 1;
        if (text[at] == u'{')
            return 0;
    }
    return 0;
}

// The lines of a MicroDVD, MPL2 or TMPlayer cue, parted by "|", joined by
// line breaks. Control codes are never text: they are dropped, and the
// italic and bold ones become I and B tags, over the whole cue for a
// capital "Y" and over its own line for a small one.
QString withMicroDVDLines(const QString &text)
{
    LineStyle cueStyle;
    std::vector<std::pair<QString, LineStyle>> lines;
    for (const QStringView line : QStringView(text).split(u'|')) {
        QString plain;
        LineStyle style;
        qsizetype at = 0;
        while (at < line.size()) {
            const qsizetype brace = line.indexOf(u'{', at);
            const qsizetype textEnd = brace < 0 ? line.size() : brace;
            plain += line.mid(at, textEnd - at);
            at = textEnd;
            const qsizetype length = at < line.size() ? controlCodeLength(line.mid(at)) : 0;
            if (length == 0) {
                if (at < line.size())
                    plain += line[at++];
                continue;
            }
            const QStringView value = line.mid(at + 3, length - 4);
            if (line[at + 1] == u'Y')
                cueStyle.apply(value);
            else if (line[at + 1] == u'y')
                style.apply(value);
            at += length;
        }
        lines.emplace_back(plain, style);
    }
    QStringList tagged;
    for (const auto &[plain, style] : lines)
        tagged << style.tagged(plain, cueStyle);
    return cueStyle.tagged(tagged.join(u'\n'), LineStyle());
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

    _ms.clear();
    _hasText = false;
    _beginTime = -1;
    _endTime = -1;
    _firstCue = true;
    const QStringView source(text);
    const auto nextLine = [&](qsizetype *at) {
        while (*at < source.size() && (source[*at] == u'\r' || source[*at] == u'\n'))
            ++*at;
        const qsizetype start = *at;
        while (*at < source.size() && source[*at] != u'\r' && source[*at] != u'\n')
            ++*at;
        return source.mid(start, *at - start);
    };
    // The format is told by how the first subtitle line begins; blank lines
    // and a few stray ones before it are passed over.
    LineHandler handler = nullptr;
    qsizetype at = 0;
    QStringView line = nextLine(&at);
    for (int stray = 0; !line.isEmpty(); line = nextLine(&at)) {
        if (line.trimmed().isEmpty())
            continue;
        handler = handlerForFirstLine(line.trimmed());
        if (handler || ++stray > strayLinesPassed)
            break;
    }
    if (!handler) {
        _subtitle.reset();
        return std::nullopt;
    }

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

ZSubtitleParser_TXT::LineHandler ZSubtitleParser_TXT::handlerForFirstLine(QStringView line)
{
    _replacePipeCharacterWithNewLine = true;
    if (beginsCountedCue(line, u'{', u'}')) {
        _subtitle->setName(QStringLiteral("MicroDVD"));
        _linePattern = std::make_unique<CSRegex>(microDVDPattern);
        return &ZSubtitleParser_TXT::parseTokenString_MicroDVD;
    }
    if (beginsCountedCue(line, u'[', u']')) {
        _subtitle->setName(QStringLiteral("MPL2"));
        _linePattern = std::make_unique<CSRegex>(mpl2Pattern);
        return &ZSubtitleParser_TXT::parseTokenString_MPL2;
    }
    if (line.isEmpty() || line.front() < u'0' || line.front() > u'9')
        return nullptr;
    float begin = -1;
    float end = -1;
    parse_TIMES(line, &begin, &end);
    if (isIndexString(line) || (begin >= 0 && end >= 0)) {
        if (QFileInfo(subtitleURL().path()).suffix().compare(QLatin1String("srt"), Qt::CaseInsensitive) == 0)
            _subtitle->setType(QStringLiteral("SRT"));
        _subtitle->setName(QStringLiteral("SubRip"));
        _replacePipeCharacterWithNewLine = false;
        return &ZSubtitleParser_TXT::parseTokenString_SRT;
    }
    _subtitle->setName(QStringLiteral("TMPlayer"));
    _linePattern = std::make_unique<CSRegex>(tmPlayerPattern);
    return &ZSubtitleParser_TXT::parseTokenString_TMPlayer;
}

std::optional<QStringList> ZSubtitleParser_TXT::lineGroups(QStringView line, qsizetype count) const
{
    std::optional<QStringList> groups = _linePattern->capturedSubstringsOfString(line.toString());
    if (!groups || groups->size() < count)
        return std::nullopt;
    return groups;
}

void ZSubtitleParser_TXT::addPendingSubRipCue()
{
    if (_beginTime >= 0 && _hasText)
        parseSubtitleString(_ms, _beginTime, _endTime);
    _ms.clear();
    _hasText = false;
}

void ZSubtitleParser_TXT::addCountedCue(const QStringList &groups, float unitsPerSecond)
{
    const double begin = groups.at(1).toDouble();
    const double end = groups.at(2).toDouble();
    _beginTime = float(begin / unitsPerSecond);
    _endTime = end == 0 ? -1 : float(end / unitsPerSecond);
    parseSubtitleString(groups.at(3), _beginTime, _endTime);
}

void ZSubtitleParser_TXT::parseTokenString_MicroDVD(QStringView line)
{
    const std::optional<QStringList> groups = lineGroups(line, 4);
    if (!groups)
        return;
    // The file's own frame rate counts instead of the movie's.
    const std::optional<float> fps = std::exchange(_firstCue, false) ? frameRateOfCue(*groups) : std::nullopt;
    if (fps) {
        _fps = *fps;
        return;
    }
    addCountedCue(*groups, std::isfinite(_fps) && _fps > 0 ? _fps : DefaultFps);
}

void ZSubtitleParser_TXT::parseTokenString_MPL2(QStringView line)
{
    if (const std::optional<QStringList> groups = lineGroups(line, 4))
        addCountedCue(*groups, 10);
}

void ZSubtitleParser_TXT::parseTokenString_TMPlayer(QStringView line)
{
    const std::optional<QStringList> groups = lineGroups(line, 5);
    if (!groups)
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
    // Some files have "." before the milliseconds.
    if (line.size() < 29 || line[2] != u':' || line[5] != u':' || (line[8] != u',' && line[8] != u'.'))
        return;
    // hours, minutes, seconds, milliseconds, the arrow, and the same again.
    QList<QStringView> tokens;
    qsizetype at = 0;
    while (at < line.size() && tokens.size() < 9) {
        const auto isDelimiter = [&](qsizetype i) {
            const QChar c = line[i];
            return c == u':' || c == u',' || c == u'.' || c == u' ' || c == u'\t';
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
    // A Matroska block keeps the line ends of the file it came from.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (_replacePipeCharacterWithNewLine)
        text = withMicroDVDLines(text);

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
