#include "Platform/HugePageMemory.h"
#include "support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>

namespace {

constexpr size_t hugePage = size_t(2) << 20;

}

TEST(HugePageMemory, StartsOnAHugePageAndRoundsUpASizeALittleShortOfWholeOnes)
{
    const struct {
        size_t size, mapped;
    } cases[] = {
        {1920 * 2 * 1080, 2 * hugePage},  // a 1080p UYVY picture, 47 KB short of 4 MB
        {3 * (size_t(1) << 20), 3 * (size_t(1) << 20)},  // 1 MB short: small pages past the first 2 MB
        {100, 4096},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const std::shared_ptr<HugePageMemory> memory = HugePageMemory::map(c.size);
        ASSERT_TRUE(memory);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(memory->data()) % hugePage, 0u);
        EXPECT_EQ(memory->size(), c.mapped);
        EXPECT_TRUE(std::all_of(memory->data(), memory->data() + memory->size(), [](uint8_t b) { return b == 0; }));
        if (TestSupport::transparentHugePagesBuiltIn()) {
            EXPECT_TRUE(TestSupport::mappingAt(memory->data()).hugePagesAdvised);
        }
    }
    EXPECT_FALSE(HugePageMemory::map(0));
}

// The decoder writes its first pictures while another thread makes them
// resident.
TEST(HugePageMemory, PopulatingARangeMakesItResidentAndKeepsWhatAWriterPutsThereMeanwhile)
{
    const std::shared_ptr<HugePageMemory> memory = HugePageMemory::map(3 * hugePage);
    ASSERT_TRUE(memory);
    const long before = TestSupport::mappingAt(memory->data()).residentKiB;
    uint8_t *second = memory->data() + hugePage;
    std::thread writer([second] {
        for (size_t i = 0; i < hugePage; i += 512)
            second[i] = uint8_t(i / 512 % 250 + 1);
    });
    const bool populated = memory->populate(hugePage, hugePage);
    writer.join();
    if (!populated)
        GTEST_SKIP() << "the kernel cannot populate a range";
    for (size_t i = 0; i < hugePage; i += 512)
        ASSERT_EQ(second[i], uint8_t(i / 512 % 250 + 1)) << i;
    // The range's pages are the process's own; the first and last 2 MB are
    // left as they were.
    EXPECT_EQ(TestSupport::mappingAt(memory->data()).residentKiB - before, long(hugePage / 1024));
}
