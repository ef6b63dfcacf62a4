/*
 * Checks the application's fixed facts and the way colors are stored in the settings. A color is
 * archived to bytes, written through the shared UserDefaults and read back, and data that is not a
 * well-formed archive must give no color instead of a wrong one.
 */
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ZApp, BundleFacts)
{
    EXPECT_EQ(ZApp::localizedAppName(), "Zelvik");
    const QStringList subtitles = ZApp::supportedFileExtensionsWithPrefix("Subtitle-");
    EXPECT_EQ(subtitles, (QStringList{"srt", "txt", "smi", "sami", "ssa", "ass", "sub", "rar", "mks"}));
    const QStringList movies = ZApp::supportedFileExtensionsWithPrefix("Movie-");
    // The order of the list matters here, not just its content.
    EXPECT_EQ(movies.mid(0, 3), (QStringList{"avi", "divx", "mp4"}));
    EXPECT_FALSE(movies.contains("srt"));
    EXPECT_TRUE(ZApp::supportedFileExtensionsWithPrefix("None-").isEmpty());
}

TEST(ZDefaults, ColorsSurviveTheSettingsFile)
{
    QTemporaryDir dir;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    EXPECT_FALSE(ZDefaults::colorForKey("TestColor").has_value());

    const QColor color = QColor::fromRgbF(0.25f, 0.5f, 1.0f, 0.75f);
    ZDefaults::setColor(color, "TestColor");
    defaults.setStorageFolder(dir.path());  // reload from the file
    const auto stored = ZDefaults::colorForKey("TestColor");
    ASSERT_TRUE(stored.has_value());
    // QColor holds 16 bits per channel, so 0.25 comes back as 16384 / 65535, slightly more than
    // 0.25; hence the tolerance.
    EXPECT_NEAR(stored->redF(), 0.25f, 1e-4);
    EXPECT_NEAR(stored->greenF(), 0.5f, 1e-4);
    EXPECT_NEAR(stored->blueF(), 1.0f, 1e-4);
    EXPECT_NEAR(stored->alphaF(), 0.75f, 1e-4);

    defaults.registerDefaults({{"TestDefaultColor", ZDefaults::archivedColor(Qt::white)}});
    EXPECT_EQ(ZDefaults::colorForKey("TestDefaultColor"), QColor(Qt::white));
}

TEST(ZDefaults, DataThatIsNoColorGivesNone)
{
    const QByteArray good = ZDefaults::archivedColor(Qt::red);
    QByteArray outOfRange = good;
    outOfRange[4] = '\x7f';  // red becomes a huge float
    // The length must match exactly, so both a cut archive and one with an extra byte are refused,
    // as are a different four-byte tag and a channel out of range.
    for (const QByteArray &data : {QByteArray(), good.left(10), good + "x", QByteArray("XCLR") + good.mid(4), outOfRange})
        EXPECT_FALSE(ZDefaults::unarchivedColor(data).has_value()) << data.toHex().constData();
    EXPECT_EQ(ZDefaults::unarchivedColor(good), QColor(Qt::red));
}
