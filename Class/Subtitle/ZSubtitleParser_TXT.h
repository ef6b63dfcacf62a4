#pragma once
// The parser of the four line-oriented text subtitle formats of the "srt"
// and "txt" files: SubRip, MicroDVD, MPL2 and TMPlayer, told apart by how
// the first subtitle line begins. Cue text may carry FONT (with a colour), I
// and B tags in any case; except in SubRip, "|" is a line break and
// MicroDVD control codes ("{Y:i}") style the cue. All cues go into one
// track. One instance parses one text, on one thread.
#include "Shared/ZelvikString.h"
#include "Subtitle/CSRegex.h"
#include "Subtitle/ZSubtitleParser.h"

#include <memory>

class ZSubtitleParser_TXT : public ZSubtitleParser {
public:
    explicit ZSubtitleParser_TXT(const QUrl &subtitleURL);
    ~ZSubtitleParser_TXT() override;

    // The one track in a list (an empty list when the text holds no cue),
    // or none when the text begins like none of the formats.
    std::optional<ZSubtitleList> parseString(const QString &text, const QVariantMap &options,
                                             ZError *error) override;

    // Takes "movieFps"; MicroDVD frame numbers need it.
    void readyWithOptions(const QVariantMap &options);

    // The styled text of one cue; and the same added to the track.
    ZAttributedString parseSubtitleString(const QString &string) const;
    void parseSubtitleString(const QString &string, float beginTime, float endTime);

    // True when every character (blanks around it aside) is a digit.
    static bool isIndexString(QStringView line);
    // Reads a SubRip time line ("00:00:01,000 --> 00:00:04,000", or with "."
    // before the milliseconds); leaves the times untouched when the line is
    // not one.
    static void parse_TIMES(QStringView line, float *beginTime, float *endTime);
    // The colour a font tag's attributes name; none without "color".
    std::optional<QColor> parse_FONT(const QString &attributes) const;

    // A tag found by the scanner.
    enum TagKind {
        NoTag = -1,
        UnknownTag = 0,
        FontOpen = 1,
        FontClose = 2,
        ItalicOpen = 3,
        ItalicClose = 4,
        BoldOpen = 5,
        BoldClose = 6,
    };
    struct Tag {
        int kind = NoTag;
        QString attributes;  // what follows the name inside the tag
        ZRange range;        // "<" through ">"
    };
    // The next tag within *range; *range then begins after it (or is empty).
    static Tag txtTagWithRange(const QString &text, ZRange *range);

    // Frames per second used when the movie gives none.
    static constexpr float DefaultFps = 23.976f;

private:
    using LineHandler = void (ZSubtitleParser_TXT::*)(QStringView line);
    void parseTokenString_MicroDVD(QStringView line);
    void parseTokenString_MPL2(QStringView line);
    void parseTokenString_TMPlayer(QStringView line);
    void parseTokenString_SRT(QStringView line);
    // The handler of the format a text's first subtitle line begins; the
    // track takes the format's name. None when it is no subtitle line.
    LineHandler handlerForFirstLine(QStringView line);
    // The groups of the format's line pattern in a line, when it matches
    // with at least count of them (the whole match first).
    std::optional<QStringList> lineGroups(QStringView line, qsizetype count) const;
    // Adds the cue of a MicroDVD or MPL2 line's groups: its begin and end
    // counted in units per second (an end of 0 or none is open) and its text.
    void addCountedCue(const QStringList &groups, float unitsPerSecond);
    void addPendingSubRipCue();

    ZCharacterSet _fontDelimSet;
    ZSubtitlePtr _subtitle;
    float _fps = 0;  // the movie's, or the file's own from its first cue
    bool _firstCue = true;
    bool _replacePipeCharacterWithNewLine = false;
    QStringView _nextLine;  // the line after the one being handled
    QString _ms;
    bool _hasText = false;
    float _beginTime = -1;
    float _endTime = -1;
    // The line pattern of the format found, compiled once per text.
    std::unique_ptr<CSRegex> _linePattern;
};
