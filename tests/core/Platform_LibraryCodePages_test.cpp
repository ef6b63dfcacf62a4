/*
 * Checks that a library's machine code can be dropped from memory while the library stays loaded
 * and usable. Zlib keeps the library mapped for the length of a test. readCode first faults the
 * code in, so that a later resident size of zero can only come from the release. The resident size
 * is then read back from the process's own mappings, before and after.
 */
#include "Platform/LibraryCodePages.h"
#include "support/ProcessMemory.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Checksum = unsigned long (*)(unsigned long, const unsigned char *, unsigned);

// zlib, loaded for the test: a small library with a function whose answer
// is known.
struct Zlib {
    Zlib() : handle(dlopen("libz.so.1", RTLD_NOW)) {}
    ~Zlib()
    {
        if (handle)
            dlclose(handle);
    }
    Checksum crc32() const { return reinterpret_cast<Checksum>(dlsym(handle, "crc32")); }
    void *handle;
};

// Reads every page of the library's code, which makes it all resident.
void readCode(std::string_view fileNamePrefix)
{
    FILE *maps = std::fopen("/proc/self/maps", "r");
    ASSERT_TRUE(maps);
    char line[4096];
    // Volatile keeps the compiler from dropping reads whose sum nobody uses.
    volatile unsigned char sum = 0;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin, end;
        char perms[5];
        const char *slash = std::strrchr(line, '/');
        // The file name is compared only after a slash was found, so anonymous mappings are passed
        // over. Only private executable mappings count as code.
        if (std::sscanf(line, "%lx-%lx %4s", &begin, &end, perms) != 3 || std::strcmp(perms, "r-xp") != 0 || !slash ||
            std::string_view(slash + 1).substr(0, fileNamePrefix.size()) != fileNamePrefix)
            continue;
        // One byte read in each 4096 is enough to fault the whole page in.
        for (unsigned long page = begin; page < end; page += 4096)
            sum = sum + *reinterpret_cast<const volatile unsigned char *>(page);
    }
    std::fclose(maps);
}

}

TEST(LibraryCodePages, ALibrarysCodeIsNoLongerResidentAndStillRuns)
{
    const Zlib zlib;
    ASSERT_TRUE(zlib.handle && zlib.crc32()) << dlerror();
    readCode("libz.so");
    const TestSupport::LibraryCode before = TestSupport::libraryCode("libz.so");
    ASSERT_GT(before.residentKiB, 0);

    EXPECT_GT(LibraryCodePages::release("libz.so"), 0u);
    EXPECT_EQ(TestSupport::libraryCode("libz.so").residentKiB, 0);
    // The code comes back from the file when it runs.
    const unsigned char digits[] = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value of these nine digits. The length is given as 9
    // because the array also holds the closing null.
    EXPECT_EQ(zlib.crc32()(0, digits, 9), 0xCBF43926ul);
    EXPECT_GT(TestSupport::libraryCode("libz.so").residentKiB, 0);
}

TEST(LibraryCodePages, OnlyTheLibrariesWhoseFileNameBeginsSoAreReleased)
{
    const Zlib zlib;
    ASSERT_TRUE(zlib.handle) << dlerror();
    struct Case {
        const char *prefix;
        bool releasesZlib;
    };
    const Case cases[] = {{"libz.so.1", true},
                          // The folder is no part of the name.
                          {"x86_64-linux-gnu", false},
                          {"usr", false},
                          {"libz.so.10", false},
                          {"liblibz", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix);
        // Read again for each case: the first one releases the code, and without this the later
        // ones would find it gone already.
        readCode("libz.so");
        ASSERT_GT(TestSupport::libraryCode("libz.so").residentKiB, 0);
        LibraryCodePages::release(c.prefix);
        EXPECT_EQ(TestSupport::libraryCode("libz.so").residentKiB == 0, c.releasesZlib);
    }
}
