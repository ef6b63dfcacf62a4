/*
 * Checks what the subtitle parsers share: turning a file's bytes into text, handing that text to
 * parseString(), and building styled runs. Test bytes come from the iconv program, run through a
 * shell, so both must be present. The decoding tests call decodeText() directly and go from a
 * fitting encoding to a wrong one, to byte order marks and to damaged bytes. CountingParser then
 * shows which text parseWithOptions() passes on.
 */
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString korean = QString::fromUtf8("안녕하세요 자막입니다 漢字");

// The bytes of text in an encoding, as iconv writes them.
QByteArray iconvBytes(const QString &text, const char *encoding)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.txt");
    QFile file(in);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    file.close();
    const QString out = dir.filePath("out.txt");
    // The shell is needed for the redirections. A failure is recorded but does not stop the test,
    // which then goes on with whatever the output file holds.
    EXPECT_TRUE(TestSupport::runProgram("sh", {"-c", QString("iconv -f UTF-8 -t %1 '%2' > '%3'").arg(encoding, in, out)}));
    QFile result(out);
    result.open(QIODevice::ReadOnly);
    return result.readAll();
}

// Keeps the text it is given and reports success with no tracks, so a test can see the decoded
// text without a real subtitle format.
class CountingParser : public ZSubtitleParser {
public:
    using ZSubtitleParser::ZSubtitleParser;
    std::optional<ZSubtitleList> parseString(const QString &text, const QVariantMap &, ZError *) override
    {
        seen = text;
        return ZSubtitleList{};
    }
    QString seen;
};

}

TEST(ZSubtitleParser, DecodesWholeInTheGivenEncoding)
{
    const QByteArray cp949 = iconvBytes(korean, "CP949");
    ASSERT_FALSE(cp949.isEmpty());
    EXPECT_EQ(ZSubtitleParser::decodeText(cp949, TextEncodings::DOSKorean), korean);
    EXPECT_EQ(ZSubtitleParser::decodeText(korean.toUtf8(), TextEncodings::UTF8), korean);
}

TEST(ZSubtitleParser, ValidUtf8IsReadAsUtf8WhenTheEncodingAskedForFails)
{
    // Windows Latin 1 has no character 0x81, which the UTF-8 of "с" holds.
    const QString russian = QString::fromUtf8("Спасибо, мир");
    // Makes sure that a strict decode fails; otherwise the next line would not reach the fallback.
    ASSERT_FALSE(TextEncodings::decode(russian.toUtf8(), 0x500));
    EXPECT_EQ(ZSubtitleParser::decodeText(russian.toUtf8(), 0x500), russian);
}

TEST(ZSubtitleParser, ByteOrderMarksChooseTheirEncoding)
{
    // UTF-16 with a mark, in both orders, and UTF-8 with a mark, each read
    // with the Korean setting.
    QByteArray le = iconvBytes(korean, "UTF-16LE");
    // iconv writes no mark when the byte order is part of the encoding's name, so it is put in
    // front by hand.
    le.prepend("\xff\xfe");
    QByteArray be = iconvBytes(korean, "UTF-16BE");
    be.prepend("\xfe\xff");
    const QByteArray utf8 = "\xef\xbb\xbf" + ("1\n" + korean).toUtf8();
    // The mark wins over each setting asked for, and it is not part of the resulting text.
    for (int encoding : {TextEncodings::DOSKorean, TextEncodings::UTF16, 0x500}) {
        EXPECT_EQ(ZSubtitleParser::decodeText(le, encoding), korean) << encoding;
        EXPECT_EQ(ZSubtitleParser::decodeText(be, encoding), korean) << encoding;
        EXPECT_EQ(ZSubtitleParser::decodeText(utf8, encoding), "1\n" + korean) << encoding;
    }
}

TEST(ZSubtitleParser, FallbackDropsOnlyWhatDoesNotDecode)
{
    const QByteArray utf8 = korean.toUtf8();
    // A byte offset that falls between two whole characters, so the bytes put in there damage
    // neither neighbour.
    const qsizetype at = utf8.indexOf(QString::fromUtf8("자").toUtf8());
    // Lengths are given where the bytes hold zeros, and literals are split so that a hex escape
    // does not swallow the next letter. The cut sequence comes down to a lone 0xEC. The last row
    // keeps only 0xFD, as its first two bytes would be a UTF-16 mark.
    struct Case {
        const char *what;
        QByteArray bytes;
        int encoding;
        QString text;
    } cases[] = {
        {"one stray byte in UTF-8 Korean", utf8.left(at) + "\xff" + utf8.mid(at), TextEncodings::UTF8, korean},
        {"a cut sequence in UTF-8 Korean", utf8.left(at) + utf8.mid(at + 1, 2).prepend("\xec").left(1) + utf8.mid(at),
         TextEncodings::UTF8, korean},
        {"a cut sequence at the end", utf8 + "\xec\x9e", TextEncodings::UTF8, korean},
        {"a damaged Korean pair", iconvBytes("가나", "CP949") + "\xff\xff" + iconvBytes("다", "CP949"),
         TextEncodings::DOSKorean, QString::fromUtf8("가나다")},
        {"a last byte above 0x7f", iconvBytes("가나", "CP949") + "\xb0", TextEncodings::DOSKorean,
         QString::fromUtf8("가나")},
        {"a zero byte ends the text", QByteArray("ab\xff" "c\0de", 7), TextEncodings::UTF8, "abc"},
        {"an unpaired surrogate in UTF-16", QByteArray("\xff\xfe" "a\0\x00\xd8" "b\0", 8), TextEncodings::UTF16, "ab"},
        {"nothing decodes", QByteArray("\xff\xfe\xfd", 3).mid(2), TextEncodings::UTF8, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZSubtitleParser::decodeText(c.bytes, c.encoding), c.text) << c.what;
}

TEST(ZSubtitleParser, ParseWithOptionsReadsTheFileInTheEncoding)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.srt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(iconvBytes(korean, "CP949"));
    file.close();

    CountingParser parser(QUrl::fromLocalFile(path));
    ZError error;
    const auto tracks =
        parser.parseWithOptions({{ZSubtitleOptionStringEncoding, TextEncodings::DOSKorean}}, &error);
    ASSERT_TRUE(tracks);
    EXPECT_EQ(parser.seen, korean);

    CountingParser missing(QUrl::fromLocalFile(dir.filePath("none.srt")));
    EXPECT_FALSE(missing.parseWithOptions({{ZSubtitleOptionStringEncoding, TextEncodings::UTF8}}, &error));
    EXPECT_TRUE(error.description.contains("none.srt"));

    // The file can be read, yet the base class gives no list where CountingParser gives an empty
    // one: success depends on overriding parseString().
    ZSubtitleParser base(QUrl::fromLocalFile(path));
    EXPECT_FALSE(base.parseWithOptions({{ZSubtitleOptionStringEncoding, TextEncodings::UTF8}}, &error));
}

TEST(ZSubtitleParser, RunsCarryOnlyTheStyleGiven)
{
    ZAttributedString text;
    // Each call appends to the same text, and a change of style starts a new run. Comparing whole
    // attribute sets also shows that nothing extra was added.
    ZSubtitleParser::mutableAttributedString(text, "plain ", std::nullopt, false, false);
    ZSubtitleParser::mutableAttributedString(text, "slanted ", std::nullopt, true, false);
    ZSubtitleParser::mutableAttributedString(text, "red", QColor(Qt::red), true, true);
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[0].attributes, ZTextAttributes());
    ZTextAttributes italic;
    italic.markers.insert(ZFontItalicAttributeName);
    EXPECT_EQ(text.runs()[1].attributes, italic);
    const ZTextAttributes &last = text.runs()[2].attributes;
    EXPECT_EQ(last.foregroundColor, QColor(Qt::red));
    EXPECT_TRUE(last.hasMarker(ZFontItalicAttributeName));
    EXPECT_TRUE(last.hasMarker(ZFontBoldAttributeName));
}
