/*
 * Sets up logging once before libFuzzer feeds its inputs, and holds an input in an anonymous
 * memory file so that code wanting a path can read it.
 */
#include "FuzzSupport.h"

#include "Platform/SystemLog.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <syslog.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The first line opens the log; then only emergencies would reach it.
    zLogLine(QStringLiteral("fuzzing starts"));
    setlogmask(LOG_MASK(LOG_EMERG));
    return 0;
}

namespace FuzzSupport {

MemoryFile::MemoryFile(const uint8_t *data, size_t size)
{
    _fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (_fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    for (size_t done = 0; done < size;) {
        // write may take fewer bytes than asked for, so the loop goes on from where it stopped.
        const ssize_t written = ::write(_fd, data + done, size - done);
        if (written <= 0) {
            std::perror("write");
            std::abort();
        }
        done += size_t(written);
    }
    // The path works only while _fd is open, so it must not outlive this object.
    _path = QStringLiteral("/proc/self/fd/%1").arg(_fd);
}

MemoryFile::~MemoryFile()
{
    ::close(_fd);
}

}
