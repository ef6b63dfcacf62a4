/*
 * Turns SAMI text into one track per caption class. parseString walks the source tag by tag: STYLE
 * declares classes with their names and languages, SYNC sets the time, P picks the class, and the
 * text between them becomes cues. The source and the range still to be read are members, because
 * parse_STYLE reads on from where the main loop stands, so a parser object handles one text at a
 * time. Each cue's text is then cleaned and styled by the const parseSubtitleString, which scans
 * its own copy with the same tag reader. Tracks that got no cue are left out of the result.
 */
#include "ZSubtitleParser_SMI.h"

#include "Platform/Localization.h"
#include "Subtitle/SubtitleColor.h"

namespace {

// Maps a tag name to its kinds. A closing value of NoTag marks an element whose closing form has
// no effect; smiTagWithRange reports that form as UnknownTag.
struct TagName {
    const char *name;
    int opening;
    int closing;
};

// Names are compared whole and without regard to case, so the entry for P does not catch longer
// names that begin with P.
const TagName tagNames[] = {
    {"SAMI", ZSubtitleParser_SMI::SamiOpen, ZSubtitleParser_SMI::SamiClose},
    {"HEAD", ZSubtitleParser_SMI::HeadOpen, ZSubtitleParser_SMI::HeadClose},
    {"TITLE", ZSubtitleParser_SMI::TitleOpen, ZSubtitleParser_SMI::TitleClose},
    {"STYLE", ZSubtitleParser_SMI::StyleOpen, ZSubtitleParser_SMI::StyleClose},
    {"BODY", ZSubtitleParser_SMI::BodyOpen, ZSubtitleParser_SMI::BodyClose},
    {"SYNC", ZSubtitleParser_SMI::SyncOpen, ZSubtitleParser_SMI::NoTag},
    {"P", ZSubtitleParser_SMI::POpen, ZSubtitleParser_SMI::NoTag},
    {"BR", ZSubtitleParser_SMI::BrOpen, ZSubtitleParser_SMI::NoTag},
    {"FONT", ZSubtitleParser_SMI::FontOpen, ZSubtitleParser_SMI::FontClose},
    {"I", ZSubtitleParser_SMI::ItalicOpen, ZSubtitleParser_SMI::ItalicClose},
    {"B", ZSubtitleParser_SMI::BoldOpen, ZSubtitleParser_SMI::BoldClose},
    {"EM", ZSubtitleParser_SMI::EmOpen, ZSubtitleParser_SMI::EmClose},
};

// The view points into the given text: it must not outlive that text or be used after the text is
// changed.
QStringView tokenText(const QString &text, ZRange token)
{
    return QStringView(text).mid(token.location, token.length);
}

// The first two tokens of a tag's attributes when the first is the name.
std::optional<QString> attributeValue(const std::optional<QString> &attributes, const char *name,
                                      const ZCharacterSet &delimiters)
{
    // For START="1500" the key token is START and the value token is 1500, since the equals sign
    // and the quotes are delimiters. A name with nothing after it gives an empty string, not
    // nullopt.
    if (!attributes)
        return std::nullopt;
    ZRange range{0, attributes->size()};
    const ZRange key = ZString::tokenRangeForDelimiterSet(*attributes, delimiters, &range);
    if (tokenText(*attributes, key).compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const ZRange value = ZString::tokenRangeForDelimiterSet(*attributes, delimiters, &range);
    return attributes->mid(value.location, value.length);
}

// Line breaks are deliberately not blanks here: the break replacement eats the blanks before a BR,
// and must stop at a line break that an earlier BR has already become.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

}

// The two larger sets are built from _delimSet, so _delimSet must stay declared before them in the
// class. The dot and the hash are in no set, which keeps them at the front of style words for
// parse_STYLE to test.
ZSubtitleParser_SMI::ZSubtitleParser_SMI(const QUrl &subtitleURL)
    : ZSubtitleParser(subtitleURL),
      _delimSet(ZCharacterSet::whitespacesAndNewlines()),
      _styleDelimSet(_delimSet.unitedWith(QStringLiteral("{}:;"))),
      _tagDelimSet(_delimSet.unitedWith(QStringLiteral("='\"")))
{
}

ZSubtitleParser_SMI::~ZSubtitleParser_SMI() = default;

// Must run before any tag is read: it drops the tracks of a former parse and sets how line ends
// inside a cue are treated, as breaks unless the option says otherwise.
void ZSubtitleParser_SMI::readyWithOptions(const QVariantMap &options)
{
    _replaceNewLineWithBR = options.value(ZSubtitleOptionReplaceNewLineWithBR, true).toBool();
    _classes.clear();
    _subtitles.clear();
}

// Registers the track twice: _subtitles keeps the order of creation for the result, _classes finds
// it by class name. If a class is declared again, later cues go to the newer track. The class name
// stands in as the track's name until a NAME declaration replaces it.
ZSubtitlePtr ZSubtitleParser_SMI::addSubtitleClass(const QString &className)
{
    auto subtitle = std::make_shared<ZSubtitle>(subtitleURL());
    subtitle->setType(QStringLiteral("SMI"));
    subtitle->setName(className);
    subtitle->setExtraInfo(className);
    subtitle->setTrackName(ZLocalized("External Subtitle"));
    subtitle->setEmbedded(false);
    _subtitles.push_back(subtitle);
    _classes.insert(className, subtitle);
    return subtitle;
}

std::optional<ZSubtitleList> ZSubtitleParser_SMI::parseString(const QString &text, const QVariantMap &options,
                                                              ZError *)
{
    _source = text;
    _sourceRange = ZRange{0, text.size()};
    readyWithOptions(options);

    // A negative time means that no usable SYNC is in force; text met in that state is dropped.
    float time = -1;
    qsizetype textStart = 0;
    // Set only when a closing body tag has already fixed where the text ends; otherwise the text
    // runs to the next tag that flushes it.
    std::optional<qsizetype> textLength;
    std::optional<QString> className;
    while (_sourceRange.length > 0) {
        const Tag tag = smiTagWithRange(_source, &_sourceRange, _tagDelimSet);
        switch (tag.kind) {
        case StyleOpen:
            parse_STYLE(tag.attributes);
            break;
        case SyncOpen:
            // The text since the last SYNC or P is flushed with the old time and class, so this
            // has to come before parse_SYNC replaces the time. Blank text is passed on here,
            // unlike at a P. The class is not reset: a SYNC without a P goes on with the one
            // before.
            if (time >= 0)
                parseSubtitleString(_source.mid(textStart, tag.range.location - textStart), time, className);
            time = parse_SYNC(tag.attributes);
            textStart = tag.range.end();
            textLength.reset();
            break;
        case POpen:
            // Several P tags in one SYNC each give their class a cue: the
            // text before this one belongs to the class of the one before.
            if (time >= 0) {
                // Between a SYNC and its first P there is usually only a line end. Without the
                // blank check that would give the previous class an empty cue at the new time.
                const QString pending = _source.mid(textStart, textLength.value_or(tag.range.location - textStart));
                if (!pending.trimmed().isEmpty())
                    parseSubtitleString(pending, time, className);
            }
            className = parse_P(tag.attributes);
            textStart = tag.range.end();
            textLength.reset();
            break;
        // The first of these tags after the text fixes its length and later ones leave it alone:
        // with BODY and SAMI closed one after the other, the cue ends before the BODY tag.
        case SamiOpen: case SamiClose: case HeadOpen: case HeadClose: case TitleOpen: case TitleClose:
        case BodyOpen: case BodyClose: case StyleClose:
            // The closing tags of the body end the last cue.
            if (time >= 0 && !textLength)
                textLength = std::max<qsizetype>(0, tag.range.location - textStart);
            break;
        default:
            break;
        }
    }
    // No SYNC follows the last cue, so it is flushed here. Without a closing tag the length is -1,
    // which makes mid take everything to the end of the source.
    if (time >= 0)
        parseSubtitleString(_source.mid(textStart, textLength.value_or(-1)), time, className);

    ZSubtitleList subtitles;
    for (const ZSubtitlePtr &subtitle : _subtitles) {
        // Classes declared in STYLE but never used by a cue end here.
        if (subtitle->isEmpty())
            continue;
        // Cues were added with a start time only, so the end times are settled once the whole
        // track is known.
        subtitle->checkEndTimes();
        subtitles.push_back(subtitle);
    }
    _classes.clear();
    _subtitles.clear();
    _source.clear();
    return subtitles;
}

void ZSubtitleParser_SMI::parse_STYLE(const std::optional<QString> &attributes)
{
    if (attributes && !attributes->contains(QLatin1String("text/css"), Qt::CaseInsensitive))
        return;
    // The style rules are expected inside a comment directly after the STYLE tag. Reading it moves
    // _sourceRange, so the main loop resumes behind the comment.
    const Tag comment = smiTagWithRange(_source, &_sourceRange, _tagDelimSet);
    if (comment.kind != Comment)
        return;
    ZRange range = comment.range;
    ZSubtitlePtr current;
    for (;;) {
        // Braces, colons and semicolons are delimiters, so the rules arrive as a flat run of
        // words. A class ENCC with Name: English and lang: en-US gives .ENCC, Name, English, lang,
        // en-US; the first makes the track, the others fill it.
        const ZRange token = ZString::tokenRangeForDelimiterSet(_source, _styleDelimSet, &range);
        if (token.length == 0)
            break;
        const QStringView word = tokenText(_source, token);
        if (word.startsWith(u'.')) {
            current = addSubtitleClass(word.mid(1).toString());
        } else if (current && !word.startsWith(u'#')) {
            // Other properties and their values fall through without effect. A word starting with
            // a hash goes to the last branch instead, which clears current so that the
            // declarations after it do not land on the class before.
            const bool isName = word.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0;
            const bool isLanguage = word.compare(QLatin1String("LANG"), Qt::CaseInsensitive) == 0;
            if (isName || isLanguage) {
                // The value stands in the same declaration: "Name:;" has
                // none and takes nothing from the next one.
                const qsizetype keyEnd = range.location;
                const ZRange value = ZString::tokenRangeForDelimiterSet(_source, _styleDelimSet, &range);
                const QStringView between = QStringView(_source).mid(keyEnd, value.location - keyEnd);
                // A delimiter that closes the declaration between key and value means the token
                // belongs to something later. The range is then set back to just after the key, so
                // that token is read again as a word of its own: in "Name:; lang:en" the word lang
                // is still seen as a key.
                const bool ended = between.contains(u';') || between.contains(u'}') || between.contains(u'{');
                if (ended)
                    range = ZRange{keyEnd, range.end() - keyEnd};
                else if (isName)
                    current->setName(tokenText(_source, value).toString());
                else
                    current->setLanguage(tokenText(_source, value).toString());
            }
        } else {
            current.reset();
        }
    }
}

// Gives the start in seconds, or -1 when START is not the first attribute, which makes parseString
// drop the text up to the next SYNC.
float ZSubtitleParser_SMI::parse_SYNC(const std::optional<QString> &attributes) const
{
    const std::optional<QString> value = attributeValue(attributes, "START", _tagDelimSet);
    if (!value)
        return -1;
    // A value that is no number reads as 0, as the decimal reading of
    // leading digits does.
    qsizetype digits = 0;
    // Twelve digits fit easily in 64 bits, so the conversion cannot overflow. The bound of 0x80
    // keeps out digits of other scripts, which isDigit accepts. "1500ms" gives 1.5 and "-20" gives
    // 0.
    while (digits < value->size() && digits < 12 && value->at(digits).isDigit() && value->at(digits) < u'\x80')
        ++digits;
    return float(QStringView(*value).left(digits).toLongLong() / 1000.0);
}

// An empty class counts as none, so its cues join the track for unnamed ones.
std::optional<QString> ZSubtitleParser_SMI::parse_P(const std::optional<QString> &attributes) const
{
    std::optional<QString> value = attributeValue(attributes, "CLASS", _tagDelimSet);
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QColor> ZSubtitleParser_SMI::parse_FONT(const std::optional<QString> &attributes) const
{
    const std::optional<QString> value = attributeValue(attributes, "COLOR", _tagDelimSet);
    if (!value)
        return std::nullopt;
    // The hash is no delimiter, so a value such as #FF8800 arrives whole.
    return SubtitleColor::colorFromSMIString(*value);
}

// Finds the next tag inside the range and moves the range past it while its end stays put. Each
// call moves on by at least one character or empties the range, which is what ends the callers'
// loops. Tag positions are positions in the text, not in the range.
ZSubtitleParser_SMI::Tag ZSubtitleParser_SMI::smiTagWithRange(const QString &text, ZRange *range,
                                                              const ZCharacterSet &delimiters)
{
    Tag tag;
    // indexOf searches the whole text, so a hit at or beyond this end is treated below as no hit.
    const qsizetype end = std::min(range->end(), text.size());
    const qsizetype open = text.indexOf(u'<', range->location);
    if (open < 0 || open >= end) {
        *range = ZRange{end, 0};
        return tag;
    }
    if (QStringView(text).mid(open + 1, std::min<qsizetype>(3, end - open - 1)) == QLatin1String("!--")) {
        // The search starts behind the opening four characters, and the comment ends at the first
        // ">" found, or with the range when there is none.
        const qsizetype close = text.indexOf(u'>', open + 4);
        const qsizetype tagEnd = close < 0 || close >= end ? end : close + 1;
        tag.kind = Comment;
        tag.range = ZRange{open, tagEnd - open};
        *range = ZRange{tagEnd, end - tagEnd};
        return tag;
    }
    const qsizetype close = text.indexOf(u'>', open + 1);
    const qsizetype reopen = text.indexOf(u'<', open + 1);
    if (close < 0 || close >= end || (reopen >= 0 && reopen < close)) {
        // A "<" never closed, or followed by another "<" first, is text.
        tag.kind = UnknownTag;
        // The empty range marks a mere character. Only the "<" itself is stepped over, so a tag
        // right behind it is still found: in "a < b <i>" this call reports position 2 and the next
        // one finds the tag at 6.
        tag.range = ZRange{open, 0};
        *range = ZRange{open + 1, end - open - 1};
        return tag;
    }
    *range = ZRange{close + 1, end - close - 1};
    tag.range = ZRange{open, close + 1 - open};
    const bool closing = open + 1 < close && text[open + 1] == u'/';
    const qsizetype insideStart = open + (closing ? 2 : 1);
    ZRange inside{insideStart, close - insideStart};
    const ZRange name = ZString::tokenRangeForDelimiterSet(text, delimiters, &inside);
    const QStringView nameText = tokenText(text, name);
    // True only when a letter follows the bracket, or the slash, directly. The length is tested
    // before front(), which must not be called on an empty view.
    tag.hasName = name.location == insideStart && name.length > 0 && nameText.front().isLetter();
    // Whatever follows the name is kept raw, and attributeValue splits it later. A tag with
    // nothing behind its name has no attributes at all, not empty ones.
    if (inside.length > 0)
        tag.attributes = text.mid(inside.location, inside.length);
    tag.kind = UnknownTag;
    for (const TagName &entry : tagNames) {
        if (nameText.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            tag.kind = closing ? entry.closing : entry.opening;
            break;
        }
    }
    // A closing form the table does not have (</SYNC>, </P>) is a tag that
    // sets nothing.
    if (tag.kind == NoTag)
        tag.kind = UnknownTag;
    return tag;
}

ZAttributedString ZSubtitleParser_SMI::parseSubtitleString(const QString &string) const
{
    // Lines: trailing blanks go, empty lines go, a line that does not end
    // with a tag is followed by a break or a blank.
    QString text;
    const QStringView source(string);
    qsizetype at = 0;
    while (at < source.size()) {
        while (at < source.size() && (source[at] == u'\r' || source[at] == u'\n'))
            ++at;
        const qsizetype start = at;
        while (at < source.size() && source[at] != u'\r' && source[at] != u'\n')
            ++at;
        QStringView line = source.mid(start, at - start);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        // Because empty lines are skipped, blank source lines never add breaks to the cue.
        if (line.isEmpty())
            continue;
        text += line;
        if (line.back() != u'>')
            text += _replaceNewLineWithBR ? QStringLiteral("<BR>") : QStringLiteral(" ");
    }
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);

    // Comments go; a break at the very end of the cue goes, the others
    // become line breaks, taking the blanks before them along.
    const auto replaceTags = [&](int kind, const QString &with) {
        // The text changes during the scan, so after each replacement the range is rebuilt behind
        // the inserted part. With line ends as breaks, "Hello" and "World" on two lines become two
        // words each followed by a BR: the first BR turns into a line break, the second stands at
        // the very end and vanishes.
        ZRange range{0, text.size()};
        while (range.length > 0) {
            const Tag tag = smiTagWithRange(text, &range, _tagDelimSet);
            if (tag.kind != kind)
                continue;
            qsizetype from = tag.range.location;
            if (kind == BrOpen)
                while (from > 0 && isBlank(text[from - 1]))
                    --from;
            const QString inserted = kind == BrOpen && tag.range.end() == text.size() ? QString() : with;
            text.replace(from, tag.range.end() - from, inserted);
            const qsizetype next = from + inserted.size();
            range = ZRange{next, text.size() - next};
        }
    };
    // Comments have to go first: one standing after the last BR would keep that BR from being at
    // the end of the text.
    replaceTags(Comment, QString());
    replaceTags(BrOpen, QStringLiteral("\n"));

    // The forms with a semicolon come before those without, or the short form would match first
    // and leave the semicolon in the text. A cue holding only a non-breaking space entity ends up
    // empty.
    for (const auto &[entity, replacement] : {std::pair{"&lt;", "<"}, {"&lt", "<"}, {"&gt;", ">"}, {"&gt", ">"},
                                              {"&nbsp;", ""}, {"&nbsp", ""}})
        ZString::replaceOccurrencesOfString(text, QLatin1String(entity), QLatin1String(replacement));

    ZAttributedString styled;
    ZSubtitleMarkup markup;
    // Start of the text not yet appended. A tag kept as text does not move it, so its characters
    // go out with the next piece.
    qsizetype pending = 0;
    ZRange range{0, text.size()};
    while (range.length > 0) {
        // The comparison with BrOpen depends on the order of the tag kinds: those that affect
        // style must stay at or above it. An unknown tag such as U is dropped through hasName,
        // while "<3 >" stays as written.
        const Tag tag = smiTagWithRange(text, &range, _tagDelimSet);
        // Tags that set no style are dropped and their text kept; a "<"
        // that does not begin a tag name is text.
        const bool drops = tag.kind >= BrOpen || (tag.range.length > 0 && tag.hasName);
        if (!drops)
            continue;
        markup.append(styled, text.mid(pending, tag.range.location - pending));
        pending = tag.range.end();
        // The colour is handed over as a callable, so parse_FONT runs only if applyTag asks for
        // it.
        markup.applyTag(tag.kind, FontOpen, [&] { return parse_FONT(tag.attributes); });
    }
    // Appends what follows the last dropped tag, or the whole text when there was none.
    markup.append(styled, text.mid(pending));
    return styled;
}

void ZSubtitleParser_SMI::parseSubtitleString(const QString &string, float time,
                                              const std::optional<QString> &className)
{
    // Cues without a class share a single track under this name. A class that STYLE did not
    // declare gets its track with its first cue, so a source without a style block works too.
    const QString name = className.value_or(ZLocalized("Unnamed"));
    ZSubtitlePtr subtitle = _classes.value(name);
    if (!subtitle)
        subtitle = addSubtitleClass(name);
    subtitle->addString(parseSubtitleString(string), time);
}
