#include "AppController.h"
#include "MainWindow.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each launch starts from an empty settings folder of its own.
class AppControllerTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().setStorageFolder(settings.path()); }

    // Runs the start-up sequence; the texts of any modal alert are collected
    // and the alert dismissed.
    void launch(AppController &controller, MainWindow &window, const QStringList &files = {})
    {
        QTimer dismisser;
        QObject::connect(&dismisser, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                alerts << box->text() + "|" + box->informativeText();
                box->close();
            }
        });
        dismisser.start(20);
        controller.setMainWindow(&window);
        controller.launch(*qApp, files);
    }

    QTemporaryDir settings;
    UserDefaults &defaults = UserDefaults::standard();
    QStringList alerts;
};

}

TEST_F(AppControllerTest, AFirstLaunchRepairsTheLanguageAndOpensNothing)
{
    defaults.setObject(true, ZKey::AlwaysOnTop);
    defaults.setObject(true, ZKey::LegacyAutoFullScreen);
    MainWindow window;
    AppController controller;
    EXPECT_EQ(defaults.stringForKey(ZKey::UserLanguage), "1");
    EXPECT_TRUE(controller.isFirstStart());
    launch(controller, window);

    EXPECT_FALSE(controller.isFirstStart());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.centralWidget()->size(), QSize(MainWindow::Width, MainWindow::Height));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(controller.alwaysOnTopEnabled());
    EXPECT_EQ(controller.playRate(), 1.0f);
    EXPECT_EQ(controller.playlist().count(), 0);
    // The keys of older versions are migrated before anything else.
    EXPECT_FALSE(defaults.hasUserValue(ZKey::LegacyAutoFullScreen));
    EXPECT_EQ(defaults.integerForKey(ZKey::OpeningView), 5);

    // Another window description awaking the controller changes nothing.
    controller.awakeFromNib();
    EXPECT_FALSE(controller.isFirstStart());
}

TEST_F(AppControllerTest, AStoredLanguageIsKept)
{
    defaults.setObject(QStringLiteral("3"), ZKey::UserLanguage);
    AppController controller;
    EXPECT_EQ(defaults.stringForKey(ZKey::UserLanguage), "3");
}

TEST_F(AppControllerTest, AMissingSubtitleFontIsReportedOnceAndRepaired)
{
    defaults.setObject(QStringLiteral("No Such Font Zelvik"), ZKey::SubtitleFontName);
    {
        MainWindow window;
        AppController controller;
        launch(controller, window);
    }
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains("Subtitle Font Not Found"));
    EXPECT_TRUE(alerts[0].contains("\"No Such Font Zelvik\" not found\nSubtitle font setting will be restored to default."));
    EXPECT_EQ(defaults.stringForKey(ZKey::SubtitleFontName), AppController::boldSystemFontName());

    alerts.clear();
    MainWindow window;
    AppController controller;
    launch(controller, window);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(AppControllerTest, ClosingTheLastWindowQuitsUnlessTheSettingSaysOtherwise)
{
    for (bool quitWhenWindowClose : {true, false}) {
        SCOPED_TRACE(quitWhenWindowClose);
        defaults.setObject(quitWhenWindowClose, ZKey::QuitWhenWindowClose);
        MainWindow window;
        AppController controller;
        launch(controller, window);
        QTimer::singleShot(0, &window, [&window] {
            window.close();
            // Runs after all the close asked of the event loop, unless it quit.
            QMetaObject::invokeMethod(&window, [] { QCoreApplication::exit(7); }, Qt::QueuedConnection);
        });
        EXPECT_EQ(QCoreApplication::exec(), quitWhenWindowClose ? 0 : 7);
    }
}

TEST_F(AppControllerTest, TheProgramStartsAndQuitsOnTermination)
{
    QProcess zelvik;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZELVIK_CONFIG_DIR", settings.path());
    // Leaks are checked in the test programs, which keep Mesa's drivers
    // loaded until the report; the program itself does not.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    zelvik.setProcessEnvironment(environment);
    zelvik.setProcessChannelMode(QProcess::ForwardedChannels);
    zelvik.start(QStringLiteral(ZELVIK_BINARY_DIR) + "/zelvik", {settings.path() + "/absent.avi"});
    ASSERT_TRUE(zelvik.waitForStarted(10000));
    // The settings file appears once the controller has repaired the language.
    const QString settingsFile = settings.path() + "/settings.json";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(settingsFile); }, 30000));
    // Its termination handler is installed by then; the signal is handled
    // once the event loop runs.
    zelvik.terminate();
    ASSERT_TRUE(zelvik.waitForFinished(30000));
    EXPECT_EQ(zelvik.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelvik.exitCode(), 0);
}
