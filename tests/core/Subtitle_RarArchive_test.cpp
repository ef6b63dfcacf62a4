/*
 * Tests that the RAR reader lists entries, extracts them with the right bytes, and refuses what it
 * cannot read with a telling error. The inputs come from two sources: real archives in a shared
 * corpus folder, whose tests are skipped when the folder is absent, and small archives that
 * RarWriter builds in memory. Path-based calls are used for files on disk, and the calls that take
 * a pointer and a size for bytes in memory. The error text is matched by a fragment, so wording
 * around the fragment may change but the fragment itself may not.
 */
#include "Subtitle/Crc32.h"
#include "Subtitle/RarArchive.h"

#include "RarWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/rar");

std::string corpusFile(const QString &name)
{
    return (kCorpus + "/" + name).toStdString();
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a TEST body. In a
// helper it would leave just the helper and the test would run on.
#define SKIP_WITHOUT_CORPUS()                                                                      \
    if (!QDir(kCorpus).exists())                                                                   \
    GTEST_SKIP() << "no RAR corpus at " << kCorpus.toStdString()

std::vector<uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

// The bytes of a uuencoded file.
std::vector<uint8_t> uudecode(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<uint8_t> out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Encoded data uses characters from space to backtick, so a data line cannot begin with
        // the lower-case letters of these two marker lines.
        if (line.isEmpty() || line.startsWith("begin") || line == "end")
            continue;
        // The first character gives the number of decoded bytes in the line: 'M' is 77, less 32
        // makes 45. A backtick is 96, and 64 masked with 63 makes 0, so the closing empty line
        // adds nothing.
        const int count = (line[0] - 32) & 63;
        std::vector<uint8_t> decoded;
        // Four characters of six bits make 24 bits, which is three bytes. The count ends the loop,
        // not the line length, so padding characters at the end are not decoded.
        for (int i = 1; int(decoded.size()) < count; i += 4) {
            uint32_t group = 0;
            // Characters missing at the end of the line are read as spaces, whose value is 0. This
            // restores lines that lost their trailing spaces.
            for (int k = 0; k < 4; ++k)
                group = group << 6 | uint32_t(((i + k < line.size() ? line[i + k] : ' ') - 32) & 63);
            // The highest byte comes first, and the last group may give fewer than three bytes:
            // with a count of 4, the second group gives one.
            for (int k = 2; k >= 0 && int(decoded.size()) < count; --k)
                decoded.push_back(uint8_t(group >> (8 * k)));
        }
        out.insert(out.end(), decoded.begin(), decoded.end());
    }
    return out;
}

// Writes the archive into the fixture folder and returns its path. A failed write marks the test
// as failed but still returns the path, so the caller goes on and fails again at reading.
std::string writeArchive(const std::string &name, const std::vector<uint8_t> &bytes)
{
    const std::string path = (TestSupport::fixtureFolder() + "/rar-" + QString::fromStdString(name)).toStdString();
    EXPECT_TRUE(RarWriter::writeFile(path, bytes));
    return path;
}

}

TEST(RarArchive, ListsTheCorpusArchives)
{
    SKIP_WITHOUT_CORPUS();
    struct Case {
        const char *file;
        std::vector<std::string> names;
    };
    // The names are compared as whole lists, so their order and their backslashes count too.
    // Folders are entries of their own: "exe" and "jpg" are listed before the files in them.
    const std::vector<Case> cases = {
        {"rar2x/Rar2.rar", {"exe", "jpg", "exe\\test.exe", "jpg\\test.jpg", "????.txt"}},
        {"rar2x/rar15-comment.rar", {"FILE1.TXT", "FILE2.TXT"}},
    };
    for (const Case &c : cases) {
        std::vector<rar_entry> entries;
        std::string error;
        // The return value is the number of entries, so a refused archive would show up here as 0
        // together with its error text.
        EXPECT_EQ(rar_list_entries(corpusFile(c.file), entries, &error), c.names.size()) << c.file << ": " << error;
        std::vector<std::string> names;
        for (const rar_entry &entry : entries)
            names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.file;
    }
}

TEST(RarArchive, EveryRar20EntryExtractsWithItsCrc)
{
    SKIP_WITHOUT_CORPUS();
    const std::string archive = corpusFile("rar2x/Rar2.rar");
    std::vector<rar_entry> entries;
    ASSERT_EQ(rar_list_entries(archive, entries), 5u);
    int files = 0;
    for (const rar_entry &entry : entries) {
        // In a RAR file header these three bits all set mark a folder, which has no data to
        // extract. Other values of the same bits belong to files, so the whole mask has to be
        // compared.
        if ((entry.flags & 0xE0) == 0xE0)
            continue;
        std::vector<uint8_t> data;
        std::string error;
        ASSERT_TRUE(rar_extract_file(data, entry.name, archive, &error)) << entry.name << ": " << error;
        EXPECT_EQ(data.size(), entry.unpackedSize) << entry.name;
        // The checksum is computed again here from the extracted bytes, so the test does not rest
        // on the reader's own check.
        EXPECT_EQ(crc32Of(data.data(), data.size()), entry.fileCrc) << entry.name;
        ++files;
    }
    // Five entries less the two folders. Without this count the test would also pass if the loop
    // skipped everything.
    EXPECT_EQ(files, 3);
}

TEST(RarArchive, NamesMatchWithoutCaseAndAcrossSeparators)
{
    SKIP_WITHOUT_CORPUS();
    std::vector<uint8_t> data;
    std::string error;
    // The archive holds this entry as "exe\test.exe": the request differs in case and in its
    // separator, and must still find it.
    EXPECT_TRUE(rar_extract_file(data, "EXE/Test.EXE", corpusFile("rar2x/Rar2.rar"), &error)) << error;
    EXPECT_EQ(data.size(), 45056u);
}

// The file headers of this archive carry a comment after the name; the data
// starts after the whole header.
TEST(RarArchive, StoredEntryAfterFileCommentExtracts)
{
    SKIP_WITHOUT_CORPUS();
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(rar_extract_file(data, "FILE2.TXT", corpusFile("rar2x/rar15-comment.rar"), &error)) << error;
    // If the header comment were taken for the start of the data, the bytes would be wrong even
    // though the size could still be 8.
    EXPECT_EQ(data.size(), 8u);
}

// Both entries of an archive RAR 1.5 wrote: one packed by its method, one
// stored; the stored CRC-32 proves each extraction.
TEST(RarArchive, Rar15EntriesExtractWithTheirCrc)
{
    SKIP_WITHOUT_CORPUS();
    const std::string archive = corpusFile("rar2x/rar15-comment.rar");
    std::vector<rar_entry> entries;
    ASSERT_EQ(rar_list_entries(archive, entries), 2u);
    ASSERT_EQ(entries[0].version, 15);
    // Method 0x30 means stored. If the first entry were stored too, the loop below would pass
    // without unpacking a single RAR 1.5 stream.
    ASSERT_NE(entries[0].method, 0x30);
    for (const rar_entry &entry : entries) {
        std::vector<uint8_t> data;
        std::string error;
        ASSERT_TRUE(rar_extract_file(data, entry.name, archive, &error)) << entry.name << ": " << error;
        EXPECT_EQ(data.size(), entry.unpackedSize) << entry.name;
        EXPECT_EQ(crc32Of(data.data(), data.size()), entry.fileCrc) << entry.name;
    }
}

TEST(RarArchive, Rar3xArchivesAreRefused)
{
    SKIP_WITHOUT_CORPUS();
    for (const char *name : {"test_read_format_rar.rar", "test_read_format_rar_unicode.rar"}) {
        const std::vector<uint8_t> bytes = uudecode(kCorpus + "/rar3x_uu/" + name + ".uu");
        // A failed decoding would give few or no bytes, and the refusal below would then say
        // nothing about RAR 3.x.
        ASSERT_GT(bytes.size(), 300u) << name;
        std::vector<rar_entry> entries;
        std::string error;
        // Listing must refuse as well as extraction, with a count of 0 and the same explanation.
        EXPECT_EQ(rarListEntries(bytes.data(), bytes.size(), entries, &error), 0u) << name;
        EXPECT_NE(error.find("RAR 2.9/3.x"), std::string::npos) << name << ": " << error;
        std::vector<uint8_t> data;
        EXPECT_FALSE(rarExtractEntry(data, "test.txt", bytes.data(), bytes.size(), &error)) << name;
        EXPECT_TRUE(data.empty());
    }
}

TEST(RarArchive, StoredArchiveWithCommentRoundTrips)
{
    const std::vector<uint8_t> payload = bytesOf("timestamp: 00:00:01:000, filepos: 000000000\n");
    // The first entry carries a comment in its header, so the reader finds the second one just if
    // it steps over header and data by their recorded sizes.
    const std::string path = writeArchive(
        "comment.rar", RarWriter::storedArchive({{"a.idx", payload, "a comment after the name"},
                                                 {"folder\\b.sub", bytesOf("second")}}));
    std::vector<uint8_t> data;
    std::string error;
    ASSERT_TRUE(rar_extract_file(data, "a.idx", path, &error)) << error;
    EXPECT_EQ(data, payload);
    // The vector still holds the first payload here, so this also shows that extraction replaces
    // the contents instead of appending to them.
    ASSERT_TRUE(rar_extract_file(data, "FOLDER/B.SUB", path, &error)) << error;
    EXPECT_EQ(data, bytesOf("second"));
}

TEST(RarArchive, SolidEntryIsUnpackedAfterTheEntriesBeforeIt)
{
    const std::vector<uint8_t> first = bytesOf(
        "id: en, index: 0\ntimestamp: 00:00:01:000, filepos: 000000000\n"
        "timestamp: 00:00:02:000, filepos: 000000800\ntimestamp: 00:00:03:000, filepos: 000001000\n"
        "timestamp: 00:00:04:000, filepos: 000001800\ntimestamp: 00:00:05:000, filepos: 000002000\n");
    const std::vector<uint8_t> second = bytesOf("a stored entry in between does not join the solid stream\n");
    const std::vector<uint8_t> third = bytesOf(
        "# the packed entry before this one holds these lines: filepos: 000000800\n"
        "id: de, index: 1\ntimestamp: 00:00:04:000, filepos: 000001800\n");
    // The two texts are packed as one continuous stream and cut into one piece per text. The third
    // text repeats a line of the first, which lets it refer back to those bytes.
    const auto packed = RarWriter::rar20PackSolid({first, third});
    std::vector<RarWriter::Entry> entries = {{"first.idx", first}, {"second.txt", second}, {"third.idx", third}};
    entries[0].packedData = packed[0];
    entries[2].packedData = packed[1];
    // This flag marks the entry as continuing the stream of the packed entries before it; the
    // 0x0008 below marks the archive as solid.
    entries[2].extraFlags = 0x0010;
    const std::vector<uint8_t> solid = RarWriter::storedArchive(entries, 0x0008);
    // The third entry is asked for first, so the call has to unpack the first entry by itself and
    // pass over the stored one. No earlier call could have prepared anything for it.
    for (const auto &[name, expected] : {std::pair{"third.idx", third}, std::pair{"first.idx", first},
                                         std::pair{"second.txt", second}}) {
        std::vector<uint8_t> data;
        std::string error;
        EXPECT_TRUE(rarExtractEntry(data, name, solid.data(), solid.size(), &error)) << name << ": " << error;
        EXPECT_EQ(data, expected) << name;
    }
    // Without the entry before it the third one cannot be unpacked: it has no
    // tables of its own and copies from the first entry's bytes.
    entries.erase(entries.begin());
    const std::vector<uint8_t> alone = RarWriter::storedArchive(entries, 0x0008);
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_FALSE(rarExtractEntry(data, "third.idx", alone.data(), alone.size(), &error));
    EXPECT_TRUE(data.empty());
}

TEST(RarArchive, RefusedKindsGiveTheirError)
{
    const std::vector<RarWriter::Entry> one = {{"a.sub", bytesOf("payload bytes")}};
    const std::vector<uint8_t> good = RarWriter::storedArchive(one);
    std::vector<uint8_t> rar5 = good;
    // The last byte of the seven-byte marker tells the formats apart: 0x00 for the older one, 0x01
    // for RAR 5.
    rar5[6] = 0x01;
    std::vector<uint8_t> rar14 = {0x52, 0x45, 0x7E, 0x5E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> changed = good;
    // The archive ends with the entry's data, so changing its last byte damages the payload and
    // leaves the headers intact.
    changed.back() ^= 0x20;
    // Four of the 13 payload bytes are missing, while the header still promises 13.
    std::vector<uint8_t> cut(good.begin(), good.end() - 4);
    const auto withEntry = [](uint16_t flags, uint8_t version) {
        return RarWriter::storedArchive({{"a.sub", bytesOf("payload bytes"), {}, flags, version}});
    };
    struct Case {
        const char *what;
        std::vector<uint8_t> archive;
        const char *entry;
        const char *error;
    };
    // The number after the flags is the version needed to unpack, times ten: 12 is reported as 1.2
    // and 26 as 2.6. Versions between the readable 15 and 20 and the 2.9 family have to be refused
    // by number, not tried.
    const std::vector<Case> cases = {
        {"RAR 5", rar5, "a.sub", "RAR 5"},
        {"RAR 1.x", rar14, "a.sub", "RAR 1.x"},
        {"not an archive", bytesOf("just some text, not an archive"), "a.sub", "not a RAR archive"},
        {"empty file", {}, "a.sub", "not a RAR archive"},
        {"volume", RarWriter::storedArchive(one, 0x0001), "a.sub", "multi-volume"},
        {"split entry", withEntry(0x0002, 20), "a.sub", "multi-volume"},
        {"encrypted entry", withEntry(0x0004, 20), "a.sub", "encrypted"},
        {"version 29", withEntry(0, 29), "a.sub", "RAR 2.9/3.x"},
        {"extended times", withEntry(0x1000, 20), "a.sub", "RAR 2.9/3.x"},
        {"version 12", withEntry(0, 12), "a.sub", "needs RAR version 1.2"},
        {"version 26", withEntry(0, 26), "a.sub", "needs RAR version 2.6"},
        {"changed data", changed, "a.sub", "CRC-32"},
        {"cut short", cut, "a.sub", "cut short"},
        {"missing entry", good, "b.sub", "no entry"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> data;
        std::string error;
        // For the empty file the data pointer may be null with a size of 0, which the reader must
        // accept as input and refuse as an archive.
        EXPECT_FALSE(rarExtractEntry(data, c.entry, c.archive.data(), c.archive.size(), &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(data.empty()) << c.what;
    }
    std::vector<uint8_t> data;
    // The unchanged archive extracts, so the refusals above come from the changes made to it. It
    // also shows that the error pointer may be null.
    EXPECT_TRUE(rarExtractEntry(data, "a.sub", good.data(), good.size(), nullptr));
}

TEST(RarArchive, MissingArchiveFails)
{
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_FALSE(rar_extract_file(data, "a.sub", "/nonexistent/folder/a.rar", &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

// A stored entry whose header claims more than an entry may unpack to, in a
// sparse archive of that size: refused from its header, nothing read.
TEST(RarArchive, EntryBeyondTheSizeLimitIsRefusedUnread)
{
    std::vector<uint8_t> bytes = RarWriter::storedArchive({{"big.sub", bytesOf("head")}});
    // The entry's block follows the 7-byte marker and the 13-byte main
    // header: its packed size at 7, its unpacked size at 11.
    constexpr size_t kBlock = 20;
    // One MiB above the limit. The sum has to fit the 32-bit size field, so raising the limit to
    // nearly 4 GiB would break this test.
    const uint32_t claimed = uint32_t(kRarMaxEntrySize + (uint64_t(1) << 20));
    // Both sizes are set, low byte first, because a stored entry takes as many bytes in the
    // archive as it unpacks to.
    for (size_t at : {kBlock + 7, kBlock + 11})
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(claimed >> (8 * i));
    const size_t headerSize = size_t(bytes[kBlock + 5]) | size_t(bytes[kBlock + 6]) << 8;
    const std::string path = writeArchive("big.rar", bytes);
    QFile file(QString::fromStdString(path));
    // Growing the file to the end of the claimed data keeps the archive from being refused as cut
    // short, which would hide the check meant here.
    ASSERT_TRUE(file.resize(qint64(kBlock + headerSize) + claimed));

    std::vector<rar_entry> entries;
    // Listing still works, since the limit applies to extraction.
    ASSERT_EQ(rar_list_entries(path, entries), 1u);
    EXPECT_EQ(entries[0].unpackedSize, claimed);
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_FALSE(rar_extract_file(data, "big.sub", path, &error));
    EXPECT_NE(error.find("more than the " + std::to_string(kRarMaxEntrySize) + " bytes"), std::string::npos) << error;
    EXPECT_TRUE(data.empty());
    // A smaller limit of the caller's refuses smaller entries.
    const std::string small = writeArchive("small.rar", RarWriter::storedArchive({{"a.idx", bytesOf("0123456789")}}));
    // The payload has ten bytes: a limit of 9 refuses it and a limit of 10 lets it through, so the
    // limit itself is still allowed.
    EXPECT_FALSE(rar_extract_file(data, "a.idx", small, &error, 9));
    EXPECT_TRUE(rar_extract_file(data, "a.idx", small, &error, 10)) << error;
    QFile::remove(QString::fromStdString(path));
}
