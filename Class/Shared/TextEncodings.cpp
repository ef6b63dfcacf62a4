/*
 * Looks up encodings in one fixed table and decodes bytes to QString by way of UTF-8 through
 * iconv. Both decode functions turn a number into a converter name with iconvName and hand the
 * bytes to convert, which opens a converter for that one call. They differ in the last argument:
 * zero makes bad input fail the whole call, a positive unit makes convert step over it. The table
 * is constant and each call owns its descriptor, so calls share no changing state.
 */
#include "TextEncodings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace {

using TextEncodings::MenuEntry;

// The number -1 is what isSeparator tests for, and both strings are null, so a menu builder must
// check for a separator before it uses the title.
constexpr MenuEntry separator{-1, nullptr, nullptr};

// Mac Korean and Mac Vietnamese have no iconv converter; they get no item.
constexpr std::array<MenuEntry, 53> table{{
    {0x840, "Korean (ISO-2022-KR)", "ISO-2022-KR"},
    {3, "Korean (Mac OS)", nullptr},
    {0x422, "Korean (Windows, DOS)", "CP949"},
    separator,
    {0x8000100, "Unicode (UTF-8)", "UTF-8"},
    {0x100, "Unicode (UTF-16)", "UTF-16"},
    separator,
    {0x201, "Western (ISO Latin 1)", "ISO-8859-1"},
    {0, "Western (Mac OS Roman)", "MACINTOSH"},
    {0x500, "Western (Windows Latin 1)", "CP1252"},
    separator,
    {0xA01, "Japanese (Shift JIS)", "SHIFT_JIS"},
    {0x820, "Japanese (ISO 2022-JP)", "ISO-2022-JP"},
    {0x920, "Japanese (EUC)", "EUC-JP"},
    {0x628, "Japanese (Shift JIS X0213)", "SHIFT_JISX0213"},
    separator,
    {0xA03, "Traditional Chinese (Big 5)", "BIG5"},
    {0xA06, "Traditional Chinese (Big 5 HKSCS)", "BIG5-HKSCS"},
    {0x423, "Traditional Chinese (Windows, DOS)", "CP950"},
    separator,
    {0x206, "Arabic (ISO 8859-6)", "ISO-8859-6"},
    {0x506, "Arabic (Windows)", "CP1256"},
    separator,
    {0x208, "Hebrew (ISO 8859-8)", "ISO-8859-8"},
    {0x505, "Hebrew (Windows)", "CP1255"},
    separator,
    {0x207, "Greek (ISO 8859-7)", "ISO-8859-7"},
    {0x503, "Greek (Windows)", "CP1253"},
    separator,
    {0x205, "Cyrillic (ISO 8859-5)", "ISO-8859-5"},
    {7, "Cyrillic (Mac OS)", "MAC-CYRILLIC"},
    {0xA02, "Cyrillic (KOI8-R)", "KOI8-R"},
    {0x502, "Cyrillic (Windows)", "CP1251"},
    {0xA08, "Ukrainian (KOI8-U)", "KOI8-U"},
    separator,
    {0x41D, "Thai (Windows, DOS)", "CP874"},
    separator,
    {0x630, "Simplified Chinese (GB 2312)", "GB2312"},
    {0xA05, "Simplified Chinese (HZ GB 2312)", "HZ-GB-2312"},
    {0x632, "Simplified Chinese (GB 18030)", "GB18030"},
    separator,
    {0x202, "Central European (ISO Latin 2)", "ISO-8859-2"},
    {29, "Central European (Mac OS)", "MAC-CENTRALEUROPE"},
    {0x501, "Central European (Windows Latin 2)", "CP1250"},
    separator,
    {30, "Vietnamese (Mac OS)", nullptr},
    {0x508, "Vietnamese (Windows)", "CP1258"},
    separator,
    {0x209, "Turkish (ISO Latin 5)", "ISO-8859-9"},
    {0x504, "Turkish (Windows Latin 5)", "CP1254"},
    separator,
    {0x204, "Baltic (ISO Latin 4)", "ISO-8859-4"},
    {0x507, "Baltic (Windows)", "CP1257"},
}};

// An iconv descriptor closed when it goes out of scope.
class Converter {
public:
    // iconv_open reports failure as the value -1 cast to iconv_t, not as null, so isOpen compares
    // with that value and the destructor closes nothing after a failed open.
    explicit Converter(const char *from) : _cd(iconv_open("UTF-8", from)) {}
    ~Converter()
    {
        if (isOpen())
            iconv_close(_cd);
    }
    // A copy would hold the same descriptor, and it would then be closed twice.
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool isOpen() const { return _cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return _cd; }

private:
    iconv_t _cd;
};

// The bytes converted to text. invalidUnit 0: none at any invalid or
// incomplete sequence; otherwise each invalid sequence is skipped that many
// bytes at a time and an incomplete one at the end is dropped.
std::optional<QString> convert(const char *from, QByteArrayView bytes, size_t invalidUnit)
{
    // The descriptor carries shift state between iconv calls, so a new one is opened for every
    // conversion.
    Converter converter(from);
    if (!converter.isOpen())
        return std::nullopt;
    // Twice the input is a first guess, not a bound. 100 Thai letters in CP874 start with 216
    // bytes but need 300, as each takes three in UTF-8: 72 letters fit, then E2BIG doubles the
    // buffer to 432. The extra 16 keep the size above zero, so doubling always makes room.
    QByteArray utf8(bytes.size() * 2 + 16, Qt::Uninitialized);
    // The iconv interface wants a non-const pointer, though it just reads the input and moves the
    // pointer along.
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    size_t written = 0;
    while (inLeft > 0) {
        // Worked out again on each turn, because the resize below may move the buffer.
        char *out = utf8.data() + written;
        size_t outLeft = utf8.size() - written;
        const size_t result = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        // Must be saved before the result is examined: even a failing call may have converted part
        // of the input and moved in and inLeft past it.
        written = utf8.size() - outLeft;
        if (result != static_cast<size_t>(-1))
            continue;
        // Tested before invalidUnit, since a full buffer says nothing about the validity of the
        // bytes, and strict decoding has to grow the buffer too.
        if (errno == E2BIG) {
            utf8.resize(utf8.size() * 2);
        } else if (invalidUnit == 0) {
            return std::nullopt;
        } else if (errno == EILSEQ) {
            // Capped at what is left, because inLeft is unsigned and would wrap around to a huge
            // count.
            const size_t skip = std::min(invalidUnit, inLeft);
            in += skip;
            inLeft -= skip;
            // Null arguments put the converter back in its initial shift state, so decoding
            // resumes after the skipped bytes without leftovers of the bad sequence.
            iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
        } else {
            break;  // an incomplete sequence at the end
        }
    }
    // The bytes past written were never initialised and must not reach the text.
    utf8.truncate(qsizetype(written));
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}

namespace TextEncodings {

std::span<const MenuEntry> menuTable()
{
    // The span points into the constant table, so it stays valid for the whole run of the program.
    return table;
}

const char *iconvName(int encoding)
{
    if (encoding < 0)
        return nullptr;
    for (const MenuEntry &entry : table)
        if (entry.number == encoding)
            return entry.iconvName;
    // Null also comes from the loop for a listed encoding without a converter, such as number 3,
    // so callers cannot tell that case from an unknown number.
    return nullptr;
}

bool isAvailable(int encoding)
{
    const char *name = iconvName(encoding);
    // Opens a converter and closes it at once; a name in the table does not prove that this system
    // has the converter.
    return name && Converter(name).isOpen();
}

std::optional<QString> decodeDroppingInvalid(const QByteArray &bytes, int encoding)
{
    const char *name = iconvName(encoding);
    if (!name)
        return std::nullopt;
    QByteArrayView data(bytes);
    size_t unit = 1;
    if (encoding == UTF16) {
        // A reset converter would forget the order a mark gave, so the order
        // is fixed here and the mark dropped.
        unit = 2;
        // For the bytes FE FF 00 41 the name becomes UTF-16BE, the first two bytes are cut off and
        // 00 41 decodes to "A". Without a mark nothing is cut and the low byte is taken first.
        name = "UTF-16LE";
        if (bytes.startsWith("\xfe\xff"))
            name = "UTF-16BE";
        if (bytes.startsWith("\xfe\xff") || bytes.startsWith("\xff\xfe"))
            data = data.sliced(2);
    }
    return convert(name, data, unit);
}

std::optional<QString> decode(const QByteArray &bytes, int encoding)
{
    const char *name = iconvName(encoding);
    if (!name)
        return std::nullopt;
    return convert(name, bytes, 0);
}

}
