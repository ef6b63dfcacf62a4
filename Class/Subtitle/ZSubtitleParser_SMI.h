#pragma once
// The parser of SAMI files ("smi", "sami"): HTML-like text whose STYLE
// comment declares one class per language track, and whose BODY holds SYNC
// tags giving start times in milliseconds, each followed by a P tag naming
// the class and the cue text with BR, FONT (colour), I, B and EM tags. Every
// class gets a track of its own; cues give only their start and last until
// the next cue of their class. One instance parses one text, on one thread.
#include "Shared/ZelvikString.h"
#include "Subtitle/ZSubtitleParser.h"

#include <QHash>

#include <optional>

class ZSubtitleParser_SMI : public ZSubtitleParser {
public:
    explicit ZSubtitleParser_SMI(const QUrl &subtitleURL);
    ~ZSubtitleParser_SMI() override;

    // The tracks that received cues, in order of their creation, each with
    // its open ends closed; an empty list when the text holds no cue.
    std::optional<ZSubtitleList> parseString(const QString &text, const QVariantMap &options,
                                             ZError *error) override;

    // Takes "replaceNewLineWithBR" (on when absent).
    void readyWithOptions(const QVariantMap &options);

    // A new track for the class, entered under its name (replacing an
    // earlier one of that name).
    ZSubtitlePtr addSubtitleClass(const QString &className);

    // The STYLE tag: reads the class declarations of the comment after it.
    void parse_STYLE(const std::optional<QString> &attributes);
    // The start of a SYNC tag in seconds; -1 without a START attribute.
    float parse_SYNC(const std::optional<QString> &attributes) const;
    // The class a P tag names; none without a CLASS attribute or with an
    // empty one.
    std::optional<QString> parse_P(const std::optional<QString> &attributes) const;
    // The colour a FONT tag names; none without a COLOR attribute.
    std::optional<QColor> parse_FONT(const std::optional<QString> &attributes) const;

    // The styled text of one cue; and the same added to the class's track
    // (the "Unnamed" class when none is given).
    ZAttributedString parseSubtitleString(const QString &string) const;
    void parseSubtitleString(const QString &string, float time, const std::optional<QString> &className);

    // The kinds of tag the scanner reports.
    enum TagKind {
        NoTag = -1,
        UnknownTag = 0,
        SamiOpen = 1,
        SamiClose = 2,
        HeadOpen = 3,
        HeadClose = 4,
        TitleOpen = 5,
        TitleClose = 6,
        StyleOpen = 7,
        StyleClose = 8,
        BodyOpen = 9,
        BodyClose = 10,
        SyncOpen = 11,
        POpen = 12,
        Comment = 13,
        BrOpen = 14,
        FontOpen = 15,
        FontClose = 16,
        ItalicOpen = 17,
        ItalicClose = 18,
        BoldOpen = 19,
        BoldClose = 20,
        EmOpen = 21,
        EmClose = 22,
    };
    struct Tag {
        int kind = NoTag;
        std::optional<QString> attributes;  // what follows the name inside the tag
        ZRange range;                       // "<" through ">"; empty for a "<" never closed
        bool hasName = false;               // a letter follows "<" or "</"
    };
    // The next tag within *range, names split off with the delimiters;
    // *range then begins after the last character examined (empty at the
    // end of the scan). A comment runs from "<!--" through the next ">", or
    // to the end of the range when it is never closed.
    static Tag smiTagWithRange(const QString &text, ZRange *range, const ZCharacterSet &delimiters);

private:
    QString _source;
    ZRange _sourceRange;
    ZCharacterSet _delimSet;
    ZCharacterSet _styleDelimSet;
    ZCharacterSet _tagDelimSet;  // splits tag attributes: SYNC, P and FONT alike
    bool _replaceNewLineWithBR = true;
    QHash<QString, ZSubtitlePtr> _classes;
    ZSubtitleList _subtitles;
};
