// Test program with windows (run under xvfb-run): a QApplication, and
// settings kept in a temporary folder.
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

// Mesa unloads its OpenGL driver when the display closes, before
// LeakSanitizer reports the driver's exit-time allocations; the report then
// names no module and the suppressions cannot match it. Pinning the drivers
// that the tests loaded keeps their names in the report.
void keepOpenGLDriversLoaded()
{
    dl_iterate_phdr([](dl_phdr_info *info, size_t, void *) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
    }, nullptr);
}

}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    const int result = RUN_ALL_TESTS();
    keepOpenGLDriversLoaded();
    return result;
}
