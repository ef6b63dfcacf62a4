// The file libebml reads Matroska through: whatever mix of seeks and reads,
// inside its read-ahead buffer, across its edge, larger than it or past the
// end of the file, gives the file's own bytes and position.
#include "Subtitle/StdIOCallback64.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One seek followed by one read; an offset of 0 from the current position makes it a plain read.
struct Step {
    libebml::seek_mode mode;
    int64 offset;
    size_t readSize;
};

// The name becomes part of the test's name, so it may hold only letters and digits.
struct Case {
    const char *name;
    std::vector<Step> steps;
};

// The steps are written in terms of the buffer size, so they still hit its edges if that size
// changes.
constexpr int64 Buffer = int64(StdIOCallback64::BufferSize);
// Not a multiple of the buffer, so the last fill is a partial one of 1234 bytes.
constexpr int64 FileSize = 3 * Buffer + 1234;

class StdIOCallback64Test : public ::testing::TestWithParam<Case> {};

TEST_P(StdIOCallback64Test, ReadsTheFilesBytesAtItsPosition)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file.mkv"));
    QByteArray bytes(FileSize, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run. The top byte is used because the low bits of
    // such a generator repeat after a short period.
    uint32_t state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = char(state >> 24);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    StdIOCallback64 callback(path);
    ASSERT_TRUE(callback.isOpen());
    // The position the file should have, tracked apart from the callback.
    int64 position = 0;
    for (const Step &step : GetParam().steps) {
        const int64 base = step.mode == libebml::seek_beginning ? 0
                           : step.mode == libebml::seek_current ? position
                                                                : FileSize;
        callback.setFilePointer(step.offset, step.mode);
        // A seek to before the start is refused and leaves the position alone: from 502, going
        // back 1000 stays at 502.
        if (base + step.offset >= 0)
            position = base + step.offset;
        ASSERT_EQ(callback.getFilePointer(), uint64(position)) << "after seeking " << step.offset;
        std::vector<char> read(step.readSize);
        const uint32 count = callback.read(read.data(), read.size());
        // Ten bytes before the end, a read of 100 gives 10. Five bytes past the end the difference
        // is -5, which clamps to 0.
        const int64 expected = std::clamp<int64>(FileSize - position, 0, int64(step.readSize));
        ASSERT_EQ(int64(count), expected) << "reading " << step.readSize << " at " << position;
        ASSERT_EQ(QByteArray(read.data(), qsizetype(count)), bytes.mid(qsizetype(position), qsizetype(count)))
            << "reading " << step.readSize << " at " << position;
        // Advances by the bytes delivered, not by those asked for.
        position += expected;
        ASSERT_EQ(callback.getFilePointer(), uint64(position));
    }
}

using libebml::seek_beginning;
using libebml::seek_current;
using libebml::seek_end;

// The first case reads 8 bytes from three before the buffer's edge, so the read spans two fills.
// In the second, reading 10 bytes at 20 and stepping back 5 lands on 25, still inside the buffer.
INSTANTIATE_TEST_SUITE_P(
    Steps, StdIOCallback64Test,
    ::testing::Values(
        Case{"SmallReadsAcrossTheBufferEdge",
             {{seek_current, 0, 7}, {seek_beginning, Buffer - 3, 8}, {seek_current, 0, 5}, {seek_current, 0, 1}}},
        Case{"SeeksBackInsideTheBuffer", {{seek_beginning, 100, 50}, {seek_beginning, 20, 10}, {seek_current, -5, 30}}},
        Case{"SeeksForwardPastTheBuffer", {{seek_beginning, 10, 4}, {seek_current, 2 * Buffer, 4}, {seek_current, -Buffer, 4}}},
        Case{"ReadsLargerThanTheBuffer", {{seek_beginning, 10, 4}, {seek_current, 0, size_t(Buffer + 100)}, {seek_current, 0, 9}}},
        Case{"ReadsPastTheEnd", {{seek_end, -10, 100}, {seek_current, 0, 5}, {seek_end, 5, 1}, {seek_beginning, 0, 3}}},
        Case{"SeeksBeforeTheStartAreRefused", {{seek_beginning, 500, 2}, {seek_current, -1000, 6}, {seek_end, -FileSize - 1, 2}}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A file that cannot be opened must act as an empty one, with no bytes read and the position at 0.
TEST(StdIOCallback64, AMissingFileReadsAsEmpty)
{
    StdIOCallback64 callback(QStringLiteral("/nonexistent/file.mkv"));
    EXPECT_FALSE(callback.isOpen());
    char byte = 0;
    EXPECT_EQ(callback.read(&byte, 1), 0u);
    EXPECT_EQ(callback.getFilePointer(), 0u);
}

}
