// Test program with windows (run under xvfb-run): a QApplication, and
// settings kept in a temporary folder.
#include "Platform/OpenGLDrivers.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
