#pragma once
// The parser of SubStation Alpha scripts, SSA ("[V4 Styles]") and ASS
// ("[V4+ Styles]"): the style table, then the "Dialogue:" events of the
// "[Events]" section read by the field order of its "Format:" line, each
// styled by its style's colour, bold and italic and by its override blocks.
// All events go into one track with both times, so overlapping events join.
// The Matroska parser keeps one instance for a file's SSA and ASS tracks:
// it gives each track's styles, then each block's event text, read in the
// fixed field order of Matroska blocks. One instance is used by one thread.
#include "Shared/ZelvikString.h"
#include "Subtitle/ZSubtitleParser.h"

#include <QHash>
#include <QStringList>

#include <optional>

class ZSubtitleParser_SSA : public ZSubtitleParser {
public:
    // A style line: each field name of the styles' "Format:" line to its
    // value, and the colour its "PrimaryColour" names.
    struct Style {
        QHash<QString, QString> fields;
        std::optional<QColor> primaryColour;
    };
    using StyleTable = QHash<QString, Style>;  // by style name

    explicit ZSubtitleParser_SSA(const QUrl &subtitleURL);
    ~ZSubtitleParser_SSA() override;

    // The one track in a list, or an empty list without a styles section,
    // an "[Events]" section or any event.
    std::optional<ZSubtitleList> parseString(const QString &text, const QVariantMap &options,
                                             ZError *error) override;
    // An "avi" movie is searched for a script stored in it; other files are
    // read as text.
    std::optional<ZSubtitleList> parseWithOptions(const QVariantMap &options, ZError *error) override;

    // The fields of the line after the next occurrence of the title (any
    // case) within *range, each trimmed of blanks and tabs; *range then
    // begins after the line. None when the title does not occur.
    static std::optional<QStringList> formatForTitle(const QString &title, const QString &text, ZRange *range);
    // The style table of a track (0 for a file), read from its styles text.
    void setStyles(int trackNumber, const QString &styles);
    const StyleTable *styles(int trackNumber) const;
    // The next comma-separated value within *range, which then begins after
    // the comma; without a comma, the rest of the range (which stays).
    static QStringView eventStringWithString(const QString &event, ZRange *range);
    // The event's text styled with the current default style.
    ZAttributedString styleAppliedString(const QString &text) const;
    // An event without its "Dialogue:" keyword, read by the events' field
    // order: its styled text, and its times written where it has them.
    ZAttributedString parseSubtitleString(int trackNumber, const QString &event, float *beginTime, float *endTime);
    // A Matroska block's event text, in the fixed Matroska field order.
    ZAttributedString parseSubtitleString(int trackNumber, const QString &block);

    // The kinds of override block the scanner reports.
    enum BlockKind {
        NoBlock = -1,
        OtherBlock = 0,
        BoldOn = 1,
        BoldOff = 2,
        ItalicOn = 3,
        ItalicOff = 4,
        ColorBlock = 5,
        ResetBlock = 6,
        PlainBlock = 7,  // braces without a command
    };
    struct Block {
        int kind = NoBlock;
        std::optional<QString> value;  // the colour text or the style name
        ZRange range;                  // "{" through "}"
    };
    // The next override block within *range, which then begins after it (or
    // is empty). A "{" with no "}" after it is text: no block.
    static Block ssaTagWithRange(const QString &text, ZRange *range);

    // "&H" and hexadecimal pairs BBGGRR (GGRR, RR, or AABBGGRR, the alpha
    // ignored); pairs not given stay 255; anything else is white.
    static QColor colorFromSSAString(const QString &text);
    // Seconds from "h:mm:ss.cc"; -1 when it does not begin with a number.
    static float ssaTimeFromString(QStringView text);

    // The field order of Matroska blocks.
    static const QStringList &matroskaFormats();

private:
    StyleTable::const_iterator findStyle(const StyleTable &table, const QString &name) const;

    QHash<int, StyleTable> _styles;
    QStringList _formats;
    std::optional<QColor> _defaultColor;
    bool _defaultBold = false;
    bool _defaultItalic = false;
};
