// Test program without a window: a QCoreApplication for resources and
// translations, and settings kept in a temporary folder.
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "support/FixtureRegistry.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const std::optional<int> status = TestSupport::makeFixturesWhenAsked(argc, argv))
        return *status;
    QCoreApplication app(argc, argv);
    installPlayerTranslation();
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    return RUN_ALL_TESTS();
}
