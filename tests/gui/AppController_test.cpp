#include "AppController.h"
#include "MainWindow.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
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
    defaults.setObject(true, "AlwaysOnTop");
    defaults.setObject(true, "AutoFullScreen");
    MainWindow window;
    AppController controller;
    EXPECT_EQ(defaults.stringForKey("USER_LANG1"), "1");
    EXPECT_TRUE(controller.isFirstStart());
    launch(controller, window);

    EXPECT_FALSE(controller.isFirstStart());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(MainWindow::Width, MainWindow::Height));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(controller.alwaysOnTopEnabled());
    EXPECT_EQ(controller.playRate(), 1.0f);
    EXPECT_EQ(controller.playlist().count(), 0);
    // The keys of older versions are migrated before anything else.
    EXPECT_FALSE(defaults.hasUserValue("AutoFullScreen"));
    EXPECT_EQ(defaults.integerForKey("OpeningView"), 5);

    // Another window description awaking the controller changes nothing.
    controller.awakeFromNib();
    EXPECT_FALSE(controller.isFirstStart());
}

TEST_F(AppControllerTest, AStoredLanguageIsKept)
{
    defaults.setObject(QStringLiteral("3"), "USER_LANG1");
    AppController controller;
    EXPECT_EQ(defaults.stringForKey("USER_LANG1"), "3");
}

TEST_F(AppControllerTest, AMissingSubtitleFontIsReportedOnceAndRepaired)
{
    defaults.setObject(QStringLiteral("No Such Font Zelvik"), "SubtitleFontName");
    {
        MainWindow window;
        AppController controller;
        launch(controller, window);
    }
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains("Subtitle Font Not Found"));
    EXPECT_TRUE(alerts[0].contains("\"No Such Font Zelvik\" not found\nSubtitle font setting will be restored to default."));
    EXPECT_EQ(defaults.stringForKey("SubtitleFontName"), AppController::boldSystemFontName());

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
        defaults.setObject(quitWhenWindowClose, "QuitWhenWindowClose");
        MainWindow window;
        AppController controller;
        launch(controller, window);
        QTimer::singleShot(0, &window, &QWidget::close);
        QTimer::singleShot(1000, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QCoreApplication::exec(), quitWhenWindowClose ? 0 : 7);
    }
}

TEST_F(AppControllerTest, TheProgramStartsAndQuitsOnTermination)
{
    QProcess zelvik;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZELVIK_CONFIG_DIR", settings.path());
    zelvik.setProcessEnvironment(environment);
    zelvik.setProcessChannelMode(QProcess::ForwardedChannels);
    zelvik.start(QStringLiteral(ZELVIK_BINARY_DIR) + "/zelvik", {settings.path() + "/absent.avi"});
    ASSERT_TRUE(zelvik.waitForStarted(10000));
    // The settings file appears once the controller has repaired the language.
    const QString settingsFile = settings.path() + "/settings.json";
    for (int i = 0; i < 300 && !QFile::exists(settingsFile); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(settingsFile));
    QThread::msleep(300);
    zelvik.terminate();
    ASSERT_TRUE(zelvik.waitForFinished(30000));
    EXPECT_EQ(zelvik.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelvik.exitCode(), 0);
}
