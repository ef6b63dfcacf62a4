// Test program with windows (run under xvfb-run): a QApplication with the
// program's texts, and settings kept in a temporary folder.
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "support/FixtureRegistry.h"
#include "support/OpenGLDrivers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const std::optional<int> status = TestSupport::makeFixturesWhenAsked(argc, argv))
        return *status;
    QApplication app(argc, argv);
    installPlayerTranslation();
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    const int result = RUN_ALL_TESTS();
    keepOpenGLDriversLoaded();
    return result;
}
