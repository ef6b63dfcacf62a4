/*
 * Runs DisplaySleepInhibitor against a fake screensaver service on a private D-Bus daemon, so the
 * desktop's own session bus is not touched. The fixture starts the daemon, registers the service
 * on one connection and hands the inhibitor a second one. Both ends live in this process and share
 * its event loop, so a test has to process events before a request or a release can arrive. The
 * fake's set of held cookies shows what the service still holds.
 */
#include "Platform/DisplaySleepInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The screensaver service as a desktop provides it, counting what it holds.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QSet<uint> held;
    QStringList applications;
    // Goes up with each grant, so releasing a wrong cookie would leave the right one in held.
    uint nextCookie = 7;

public slots:
    uint Inhibit(const QString &application, const QString &)
    {
        applications << application;
        held.insert(nextCookie);
        // Returns the cookie just stored and then steps on: 7 for the first call, 8 for the
        // second.
        return nextCookie++;
    }
    void UnInhibit(uint cookie) { held.remove(cookie); }
};

// Processes events until the condition holds or 5 s have passed. The condition is tested once more
// at the end, so a change made by the last pass still counts.
bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// A private session bus for one test, with the fake service on it.
class DisplaySleepInhibitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without forking, the daemon stays the child that TearDown kills; it prints the address
        // of its bus as the first line of its output.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        QDBusConnection service = QDBusConnection::connectToBus(address, "screensaver-service");
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(DisplaySleepInhibitor::objectPath, &screenSaver,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(DisplaySleepInhibitor::serviceName));
        clientAddress = address;
    }
    // Qt keeps connections by name and hands out an existing one again. Both names are freed here,
    // or the next test would get a connection to a daemon that is gone.
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus("screensaver-service");
        QDBusConnection::disconnectFromBus("screensaver-client");
        daemon.kill();
        daemon.waitForFinished();
    }
    QDBusConnection client() { return QDBusConnection::connectToBus(clientAddress, "screensaver-client"); }

    QProcess daemon;
    QString clientAddress;
    FakeScreenSaver screenSaver;
};

}

TEST_F(DisplaySleepInhibitorTest, HoldsOneInhibitionWhileAwakeAndReleasesIt)
{
    DisplaySleepInhibitor inhibitor(client());
    inhibitor.setKeepAwake(true);
    // Asking twice must not send a second request: applications counts the calls made and held
    // those not yet released.
    inhibitor.setKeepAwake(true);
    ASSERT_TRUE(waitFor([&] { return inhibitor.isInhibiting(); }));
    EXPECT_EQ(screenSaver.held.size(), 1);
    EXPECT_EQ(screenSaver.applications.size(), 1);

    inhibitor.setKeepAwake(false);
    EXPECT_FALSE(inhibitor.isInhibiting());
    // The inhibitor's own state changes at once, but the service hears of the release only when
    // events are processed.
    EXPECT_TRUE(waitFor([&] { return screenSaver.held.isEmpty(); }));
}

TEST_F(DisplaySleepInhibitorTest, ReleasesAnInhibitionGrantedAfterTheMovieStopped)
{
    DisplaySleepInhibitor inhibitor(client());
    QList<bool> changes;
    QObject::connect(&inhibitor, &DisplaySleepInhibitor::inhibitionChanged, [&](bool on) { changes << on; });
    inhibitor.setKeepAwake(true);
    // No events run between the two calls, so the grant can't have been handled yet. It arrives
    // later and has to be given back, which the changes report as true and then false.
    inhibitor.setKeepAwake(false);
    ASSERT_TRUE(waitFor([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes, QList<bool>({true, false}));
    EXPECT_FALSE(inhibitor.isInhibiting());
    EXPECT_TRUE(waitFor([&] { return screenSaver.held.isEmpty(); }));
}

TEST_F(DisplaySleepInhibitorTest, TheDestructorReleases)
{
    {
        DisplaySleepInhibitor inhibitor(client());
        inhibitor.setKeepAwake(true);
        ASSERT_TRUE(waitFor([&] { return inhibitor.isInhibiting(); }));
    }
    EXPECT_TRUE(waitFor([&] { return screenSaver.held.isEmpty(); }));
}

TEST(DisplaySleepInhibitor, DoesNothingWithoutABus)
{
    DisplaySleepInhibitor inhibitor(QDBusConnection::connectToBus("unix:path=/nonexistent/zelvik-bus", "none"));
    inhibitor.setKeepAwake(true);
    QCoreApplication::processEvents();
    // The wish is remembered though no bus is there to carry it out.
    EXPECT_TRUE(inhibitor.keepAwake());
    EXPECT_FALSE(inhibitor.isInhibiting());
    inhibitor.setKeepAwake(false);
    QDBusConnection::disconnectFromBus("none");
}

#include "DisplaySleepInhibitor_test.moc"
