// The update check through the controller against a web server of ours on
// 127.0.0.1: the alerts and messages of each result, the recorded check
// time, the start-up interval with an injected clock, and the opener that
// never sees an unsafe address.
#include "ControllerTestFixture.h"
#include "PreferenceController.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "UpdateChecker.h"
#include "support/ReplyServer.h"
#include "support/XKeys.h"

#include <QAbstractButton>
#include <QTest>

#include <QLabel>

namespace {

class UpdateCheckTest : public ControllerTest {
protected:
    // Both hooks read the fixture's members when they are called, so a test can move `now` or
    // clear `opened` at any time after this. The opener only notes the address and reports
    // success; no browser starts.
    void SetUp() override
    {
        ControllerTest::SetUp();
        controller->setUpdateCheckClock([this] { return now; });
        controller->setURLOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    // The server's address goes in through the user setting, which the controller reads for its
    // check. The request itself then arrives as "GET /latest".
    void useServer(const TestSupport::ReplyServer &server)
    {
        ASSERT_TRUE(server.isListening());
        UserDefaults::standard().setObject(server.url().toString(), ZKey::UpdateServerURL);
    }
    QDateTime lastCheck() const
    {
        return UserDefaults::standard().objectForKey(ZKey::LastUpdateCheckTime).toDateTime();
    }
    // An alert or message can be seen while the check still counts as running, so tests wait for
    // this as well before they start another check or let their server go.
    bool waitForCheckToEnd() { return waitFor([&] { return !controller->isCheckingForUpdates(); }); }

    // A fixed moment, 15 January 2027 at 08:00 UTC, so that recorded times can be compared
    // exactly.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    QList<QUrl> opened;
};

// The update alert answered with keys and clicks of the X server, which
// need the display's focus.
class UpdateAlertKeys : public UpdateCheckTest {};

}

TEST_F(UpdateCheckTest, ManualResultsShowTheirAlerts)
{
    // A reply naming the application's own version must count as no update, whatever that version
    // is.
    const QString own = ZApp::appVersion();
    ASSERT_FALSE(own.isEmpty());
    // Expected alerts are written as heading, bar, detail. The last two replies name a higher
    // version, yet their address is no web address, so the whole reply is refused and no new
    // version is offered.
    struct Case {
        int status;
        QByteArray body;
        QString alert;
        QList<QUrl> opened;
    } cases[] = {
        // The closed alert answers "Cancel": nothing opens.
        {200, "999.0 https://example.com/zelvik-999.tar.gz\n", "New version 999.0 is available.|", {}},
        {200, (own + " https://example.com/same").toUtf8(), "No update available.|", {}},
        {503, "Service Unavailable", "Cannot check for update.|No response received from update server", {}},
        {200, "999.0 file:///etc/passwd", "Cannot check for update.|Could not understand update server response", {}},
        {200, "999.0 zelvik-run:calculator", "Cannot check for update.|Could not understand update server response",
         {}},
    };
    for (const Case &c : cases) {
        TestSupport::ReplyServer server(c.status, c.body);
        useServer(server);
        alerts.clear();
        opened.clear();
        // Each case gets its own time. Without the step, the time recorded by the case before
        // would satisfy the check of lastCheck() below.
        now = now.addSecs(60);
        // True asks for a check started by the user, whose result comes as an alert; the tests
        // passing false find it in the messages.
        controller->checkForUpdates(true);
        EXPECT_TRUE(controller->isCheckingForUpdates());
        ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); })) << c.body.toStdString();
        EXPECT_EQ(alerts.first(), c.alert);
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(server.waitForLog(QStringLiteral("\"GET /latest HTTP/1.1\" %1").arg(c.status)));
        // The time is recorded for every case, also for the 503 and the replies that were refused.
        EXPECT_EQ(lastCheck(), now);
        ASSERT_TRUE(waitForCheckToEnd());
    }
}

TEST_F(UpdateCheckTest, NoServerGivesNoResponseAndStillRecordsTheTime)
{
    // Nothing listens at this address, so the connection fails without any HTTP reply. The check
    // is not a manual one, so the failure appears as a message and no alert.
    UserDefaults::standard().setObject(TestSupport::closedLoopbackURL().toString(), ZKey::UpdateServerURL);
    controller->checkForUpdates(false);
    ASSERT_TRUE(waitFor([&] { return messages.contains("No response received from update server"); }));
    ASSERT_TRUE(waitForCheckToEnd());
    EXPECT_EQ(lastCheck(), now);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UpdateCheckTest, StartupChecksOnlyWhenTheIntervalHasPassed)
{
    TestSupport::ReplyServer server(200, (ZApp::appVersion() + " https://example.com/z").toUtf8());
    useServer(server);
    const QDateTime last = now;
    UserDefaults::standard().setObject(last, ZKey::LastUpdateCheckTime);
    // Interval 0 never asks, not even after 400 days. 1, 2 and 3 stand for one day, seven days and
    // 30 days: 86400, 604800 and 2592000 seconds. One second less does not ask, the exact length
    // does.
    struct Case {
        int interval;
        qint64 elapsed;
        bool asks;
    } cases[] = {
        {0, 400 * 86400, false}, {1, 86399, false},   {2, 604799, false}, {3, 2591999, false},
        {1, 86400, true},        {2, 604800, true},    {3, 2592000, true},
    };
    int requests = 0;
    for (const Case &c : cases) {
        UserDefaults::standard().setObject(c.interval, ZKey::UpdateCheckInterval);
        // Set again for each case, because a check that ran has overwritten it with its own time.
        UserDefaults::standard().setObject(last, ZKey::LastUpdateCheckTime);
        now = last.addSecs(c.elapsed);
        messages.clear();
        controller->checkForUpdatesOnStartup();
        EXPECT_EQ(controller->isCheckingForUpdates(), c.asks) << c.interval << " " << c.elapsed;
        if (!c.asks) {
            // A check that was not due must leave the recorded time alone, or the interval would
            // start afresh at every launch.
            EXPECT_EQ(lastCheck(), last);
            continue;
        }
        // One server serves all the cases and its log grows, so the expected count is a running
        // total that ends at 3.
        ++requests;
        ASSERT_TRUE(waitFor([&] { return messages.contains("No update available."); }));
        ASSERT_TRUE(waitForCheckToEnd());
        EXPECT_EQ(lastCheck(), now);
        // The server logs a request on its standard error after answering it.
        EXPECT_TRUE(waitFor([&] { return server.log().count("GET /latest") >= requests; }));
        // The wait above ends at the first count that is high enough; this comparison fails if a
        // case sent more than one request.
        EXPECT_EQ(server.log().count("GET /latest"), requests);
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UpdateCheckTest, WithoutAnUpdateServerNothingIsAsked)
{
    // No server address is set here, and with a daily interval and a far later clock, only the
    // missing address can hold the check back. No check time may be recorded either.
    UserDefaults::standard().setObject(1, ZKey::UpdateCheckInterval);
    now = QDateTime::fromSecsSinceEpoch(2'000'000'000, Qt::UTC);
    controller->checkForUpdatesOnStartup();
    EXPECT_FALSE(controller->isCheckingForUpdates());
    EXPECT_FALSE(UserDefaults::standard().hasUserValue(ZKey::LastUpdateCheckTime));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UpdateCheckTest, TheOpenerTakesOnlyWebAddresses)
{
    // HTTPS is accepted for any host in the table, plain HTTP only for the loopback address. For a
    // refused address the opener must not be called at all.
    struct Case {
        const char *url;
        bool opened;
    } cases[] = {
        {"https://example.com/zelvik", true}, {"http://127.0.0.1:8000/z", true}, {"http://example.com/z", false},
        {"file:///etc/passwd", false},        {"zelvik-run:calc", false},        {"", false},
    };
    for (const Case &c : cases) {
        opened.clear();
        EXPECT_EQ(controller->openURLInBrowser(QUrl(c.url)), c.opened) << c.url;
        EXPECT_EQ(opened.size(), c.opened ? 1 : 0) << c.url;
    }
}

TEST_F(UpdateCheckTest, TheAdvancedPaneShowsTheNewCheckTime)
{
    TestSupport::ReplyServer server(200, (ZApp::appVersion() + " https://example.com/z").toUtf8());
    useServer(server);
    // The pane is opened before the check, so the last expectation shows that an open pane is
    // refreshed.
    controller->preferencePanelAction();
    auto *field = controller->preferenceController()->findChild<QLabel *>("_lastUpdateCheckTimeTextField");
    ASSERT_TRUE(field);
    // Before any check the pane shows the epoch, second 0. The expected text is built with the
    // same locale and local time zone, so the test holds on any machine's settings.
    const QString registered = QLocale().toString(QDateTime::fromSecsSinceEpoch(0, Qt::UTC).toLocalTime(),
                                                  QLocale::LongFormat);
    EXPECT_TRUE(field->text().contains(registered)) << field->text().toStdString();
    controller->checkForUpdates(false);
    ASSERT_TRUE(waitForCheckToEnd());
    EXPECT_TRUE(field->text().contains(QLocale().toString(now.toLocalTime(), QLocale::LongFormat)))
        << field->text().toStdString();
}

// The alert as the user answers it through the X server: Escape cancels,
// the Download button opens the download address.
TEST_F(UpdateAlertKeys, OnlyDownloadOpensTheDownloadAddress)
{
    TestSupport::ReplyServer server(200, "999.0 https://example.com/zelvik-999.tar.gz\n");
    useServer(server);
    // The fixture's dismisser would otherwise close the alert before the key or click gets there.
    alertDismisser.stop();
    const struct {
        QString answer;
        QList<QUrl> opened;
    } cases[] = {{"Escape", {}}, {"Download", {QUrl("https://example.com/zelvik-999.tar.gz")}}};
    for (const auto &c : cases) {
        opened.clear();
        // The alert runs its own loop: it is answered from a timer there.
        bool answered = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (answered || !box || !QTest::qWaitForWindowExposed(box))
                return;
            // Set before the input is sent, so that later ticks of the timer leave the alert
            // alone.
            answered = true;
            const QString window = QString::number(box->winId());
            if (c.answer == "Escape") {
                EXPECT_TRUE(TestSupport::typeXKeys(window, "Escape"));
                return;
            }
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == c.answer) {
                    // The click position is relative to the alert's window, so the button's centre
                    // is mapped from the button's own coordinates to the box's.
                    EXPECT_TRUE(TestSupport::clickXPointer(window, button->mapTo(box, button->rect().center())));
                }
            }
        });
        answer.start(20);
        controller->checkForUpdates(true);
        // Waits for the alert to be gone as well as answered, as the address is opened only after
        // the answer.
        ASSERT_TRUE(waitFor([&] { return answered && !QApplication::activeModalWidget(); })) << c.answer.toStdString();
        EXPECT_EQ(opened, c.opened) << c.answer.toStdString();
        ASSERT_TRUE(waitForCheckToEnd());
    }
}
