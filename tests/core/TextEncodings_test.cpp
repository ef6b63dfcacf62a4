/*
 * Checks the table of encodings offered in a menu, which of them can be converted, and the
 * decoding of bytes into text by encoding number. Decoding gives an optional: empty input is a
 * valid empty text, while malformed bytes or an encoding without a converter give no value.
 */
#include "Shared/TextEncodings.h"

#include <gtest/gtest.h>

TEST(TextEncodings, MenuTableHasTheGroupsInOrder)
{
    const auto table = TextEncodings::menuTable();
    ASSERT_EQ(table.size(), 53u);
    EXPECT_EQ(table[0].number, 0x840);
    EXPECT_TRUE(table[3].isSeparator());
    EXPECT_EQ(table[4].number, TextEncodings::UTF8);
    EXPECT_EQ(table[5].number, TextEncodings::UTF16);
    EXPECT_EQ(table[8].number, 0);  // a real encoding, not a separator
    EXPECT_FALSE(table[8].isSeparator());
    EXPECT_EQ(table[52].number, 0x507);
    int separators = 0;
    for (const auto &entry : table)
        separators += entry.isSeparator();
    // With 53 entries in all, 39 are encodings.
    EXPECT_EQ(separators, 14);
}

TEST(TextEncodings, AvailabilityFollowsIconv)
{
    for (int present : {0x422, TextEncodings::UTF8, TextEncodings::UTF16, 0, 0xA01, 0x628, 0x632, 7, 29})
        EXPECT_TRUE(TextEncodings::isAvailable(present)) << present;
    // Mac Korean and Mac Vietnamese have no converter, glibc has no HZ.
    for (int absent : {3, 30, 0xA05, 12345, -1})
        EXPECT_FALSE(TextEncodings::isAvailable(absent)) << absent;
}

TEST(TextEncodings, Decode)
{
    // Bytes that contain zeros are given with their length, since QByteArray would otherwise stop
    // at the first zero.
    struct Case { int encoding; QByteArray bytes; QString text; } cases[] = {
        {0x422, QByteArray("\xbe\xc8\xb3\xe7", 4), QString::fromUtf8("안녕")},
        {TextEncodings::UTF8, QByteArray("\xef\xbb\xbfh\xc3\xa9"), QString::fromUtf8("hé")},
        {TextEncodings::UTF16, QByteArray("\xff\xfe" "a\0b\0", 6), "ab"},
        {TextEncodings::UTF16, QByteArray("\xfe\xff\0a\0b", 6), "ab"},
        {TextEncodings::UTF16, QByteArray("a\0b\0", 4), "ab"},  // no mark: little-endian
        {0x500, QByteArray("\x80"), QString::fromUtf8("€")},
        {0x820, QByteArray("\x1b$B$\"\x1b(B"), QString::fromUtf8("あ")},
        {0xA02, QByteArray("\xf0"), QString::fromUtf8("П")},
        {TextEncodings::UTF8, QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        const auto text = TextEncodings::decode(c.bytes, c.encoding);
        ASSERT_TRUE(text.has_value()) << c.encoding;
        EXPECT_EQ(*text, c.text) << c.encoding;
    }
    // A long text grows the output buffer.
    const QByteArray korean = QByteArray("\xbe\xc8", 2).repeated(5000);
    // Two bytes make one character here, so 10000 bytes give 5000.
    EXPECT_EQ(TextEncodings::decode(korean, 0x422)->size(), 5000);
}

TEST(TextEncodings, InvalidBytesOrUnknownEncodingGiveNone)
{
    // 0xC3 opens a two-byte sequence, but 0x28 cannot continue it; in the next line the text ends
    // before the second byte.
    EXPECT_FALSE(TextEncodings::decode("\xc3\x28", TextEncodings::UTF8).has_value());
    EXPECT_FALSE(TextEncodings::decode("ok\xc3", TextEncodings::UTF8).has_value());
    EXPECT_FALSE(TextEncodings::decode("text", 3).has_value());
    EXPECT_FALSE(TextEncodings::decode("text", 99999).has_value());
}
