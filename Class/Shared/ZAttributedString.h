#pragma once
// Styled text: a string and the attributes of each of its characters, kept as
// runs. Adjacent runs with equal attributes are always merged, so two records
// with the same text and styling compare equal. A value type, safe to copy
// between threads.
#include <QColor>
#include <QFont>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Names of the markers the subtitle parsers put on italic and bold runs.
inline constexpr const char *ZFontItalicAttributeName = "ZFontItalicAttributeName";
inline constexpr const char *ZFontBoldAttributeName = "ZFontBoldAttributeName";

struct ZParagraphStyle {
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineSpacing = 0;  // extra points between lines

    bool operator==(const ZParagraphStyle &) const = default;
};

struct ZTextAttributes {
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    std::optional<QColor> strokeColor;
    std::optional<double> strokeWidth;  // percent of the font size; negative: stroke and fill
    std::optional<ZParagraphStyle> paragraphStyle;
    std::optional<double> obliqueness;  // skew of the glyphs, 0 upright
    QSet<QString> markers;              // marker attributes set on the run

    bool hasMarker(const QString &name) const { return markers.contains(name); }
    bool operator==(const ZTextAttributes &) const = default;
};

class ZAttributedString {
public:
    struct Run {
        qsizetype location;
        qsizetype length;
        ZTextAttributes attributes;

        bool operator==(const Run &) const = default;
    };

    ZAttributedString() = default;
    explicit ZAttributedString(const QString &text, const ZTextAttributes &attributes = {});

    const QString &string() const { return _text; }
    qsizetype length() const { return _text.size(); }
    bool isEmpty() const { return _text.isEmpty(); }

    void append(const QString &text, const ZTextAttributes &attributes = {});
    void append(const ZAttributedString &other);

    // The runs in order; together they cover the whole text.
    const std::vector<Run> &runs() const { return _runs; }
    ZTextAttributes attributesAt(qsizetype index) const;

    // Calls change on the attributes of every run inside the span (clipped to
    // the text), splitting runs at its edges.
    void modifyAttributes(qsizetype location, qsizetype length, const std::function<void(ZTextAttributes &)> &change);
    void modifyAllAttributes(const std::function<void(ZTextAttributes &)> &change);

    bool operator==(const ZAttributedString &) const = default;

private:
    void appendRun(Run run);  // merged into the last run when equal
    void merge();

    QString _text;
    std::vector<Run> _runs;
};
