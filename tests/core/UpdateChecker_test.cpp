/*
 * Exercises UpdateChecker at two levels. Replies built by hand go straight to checkReply, which
 * needs no network and yields a result with either a version and address to offer or an error. The
 * checkUpdate tests then fetch from a local ReplyServer, whose log shows what was asked for and
 * how much was sent. Failures are either no response or not understood, and the tests tell them
 * apart by exact text, since the error code is 1 for both. The last test reads the shared
 * UserDefaults, so it points them at a temporary folder before building a checker.
 */
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "UpdateChecker.h"
#include "support/ReplyServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *const kNoResponse = "No response received from update server";
const char *const kNotUnderstood = "Could not understand update server response";

// Marks the reply as received whatever the status, so a 404 or 503 case tests how the status is
// judged and not what happens when no reply came.
HttpGetReply reply(long status, const QByteArray &body)
{
    HttpGetReply r;
    r.received = true;
    r.status = status;
    r.body = body;
    return r;
}

}

TEST(UpdateChecker, JudgesTheRepliesPartByPart)
{
    struct Case {
        const char *own;
        long status;
        const char *body;
        int result;
        const char *newVersion;
        const char *error;
    } cases[] = {
        {"1.2", 200, "1.2 not-an-address", UpdateChecker::NoUpdate, "", ""},
        {"1.2", 200, "1.10 https://example.com/zelvik.tar.gz", UpdateChecker::NewVersion, "1.10", ""},
        {"1.2.1", 200, "1.2 https://example.com/z", UpdateChecker::NoUpdate, "", ""},
        {"1.2", 200, "1.2.1 https://example.com/z\n", UpdateChecker::NewVersion, "1.2.1", ""},
        {"1.2", 200, "1.1 https://example.com/z", UpdateChecker::NoUpdate, "", ""},
        {"1.2", 200, "abc https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "99.\xff\xfe""0 https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "<html>9.9 https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "9.9beta https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "9..9 https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "101\n https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, ".9 https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "9.9\xc3\xa9 https://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "2.0 http://127.0.0.1:8000/zelvik", UpdateChecker::NewVersion, "2.0", ""},
        {"1.2", 200, "1.3", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "1.3 https://example.com/a b", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "", UpdateChecker::Failed, "", kNoResponse},
        // An error page is no answer, whatever its first word.
        {"1.2", 503, "Service Unavailable", UpdateChecker::Failed, "", kNoResponse},
        {"1.2", 404, "9.9 https://example.com/z", UpdateChecker::Failed, "", kNoResponse},
        // Only web addresses are offered for download.
        {"1.2", 200, "1.3 file:///etc/passwd", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "1.3 zelvik-run:calc", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "1.3 http://example.com/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "1.3 /relative/z", UpdateChecker::Failed, "", kNotUnderstood},
        {"1.2", 200, "1.3 https:///no-host", UpdateChecker::Failed, "", kNotUnderstood},
    };
    for (const Case &c : cases) {
        // A new checker for each case keeps a version or address found in one reply from showing
        // up in the next.
        UpdateChecker checker(c.own, QUrl("https://updates.example.com/"), QUrl());
        ZError error;
        EXPECT_EQ(checker.checkReply(reply(c.status, c.body), &error), c.result) << c.body;
        EXPECT_EQ(checker.newVersion(), QString(c.newVersion)) << c.body;
        if (c.result == UpdateChecker::Failed) {
            EXPECT_EQ(error.domain, UpdateChecker::errorDomain);
            EXPECT_EQ(error.code, 1);
            EXPECT_EQ(error.description, QString(c.error)) << c.body;
        }
        // An address is kept only together with a newer version: 1.1 with a good address must
        // still leave downloadURL empty.
        if (c.result == UpdateChecker::NewVersion)
            EXPECT_TRUE(UpdateChecker::isOpenableURL(checker.downloadURL()));
        else
            EXPECT_TRUE(checker.downloadURL().isEmpty()) << c.body;
    }
}

TEST(UpdateChecker, AReplyThatNeverCameIsNoResponse)
{
    UpdateChecker checker("1.2", QUrl("https://updates.example.com/"), QUrl());
    ZError error;
    EXPECT_EQ(checker.checkReply(HttpGetReply{}, &error), UpdateChecker::Failed);
    EXPECT_EQ(error.description, QString(kNoResponse));
}

TEST(UpdateChecker, StartupRuleFollowsTheInterval)
{
    const QDateTime last = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // The interval is a code, not a length: 1 means a day (86400 s), 2 means 7 days (604800 s), 3
    // means 30 days (2592000 s), and 7 is due after 30 days too. A check falls due at exactly that
    // age, not a second sooner. With 0 it is not due even after 100 days.
    struct Case {
        qint64 interval;
        qint64 elapsed;
        bool due;
    } cases[] = {
        {0, 100 * 86400, false}, {1, 86399, false}, {1, 86400, true}, {2, 604799, false}, {2, 604800, true},
        {3, 2591999, false},     {3, 2592000, true}, {7, 2592000, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateChecker::isStartupCheckDue(c.interval, last, last.addSecs(c.elapsed)), c.due)
            << c.interval << " " << c.elapsed;
}

TEST(UpdateChecker, AsksLatestAtTheServersRoot)
{
    TestSupport::ReplyServer server(200, "9.9 https://example.com/zelvik-9.9.tar.gz\n");
    ASSERT_TRUE(server.isListening());
    QUrl address = server.url();
    // The folder must not survive into the request: the whole path is replaced, giving /latest and
    // not /some/folder/latest.
    address.setPath("/some/folder/");
    UpdateChecker checker("1.2", address, QUrl());
    EXPECT_EQ(checker.latestURL().path(), "/latest");
    ZError error;
    EXPECT_EQ(checker.checkUpdate(&error), UpdateChecker::NewVersion) << error.description.toStdString();
    EXPECT_EQ(checker.newVersion(), "9.9");
    EXPECT_EQ(checker.downloadURL(), QUrl("https://example.com/zelvik-9.9.tar.gz"));
    EXPECT_TRUE(server.waitForLog("\"GET /latest HTTP/1.1\" 200")) << server.log().toStdString();
}

TEST(UpdateChecker, AHugeReplyIsStoppedAtTheLimitAndNotUnderstood)
{
    // 200 MB in lines of 1 KiB; the fetch keeps 64 KiB and stops the rest.
    const QByteArray line = "9.9 https://example.com/z" + QByteArray(1024 - 26, ' ') + "\n";
    TestSupport::ReplyServer server(200, line, 200 * 1024);
    ASSERT_TRUE(server.isListening());
    UpdateChecker checker("1.2", server.url(), QUrl());
    ZError error;
    EXPECT_EQ(checker.checkUpdate(&error), UpdateChecker::Failed);
    EXPECT_EQ(error.description, QString(kNotUnderstood));
    ASSERT_TRUE(server.waitForLog("stopped after ")) << server.log().toStdString();
    const QString log = server.log();
    // The byte count starts after "stopped after ", which is 14 characters long, and ends at the
    // next space.
    const qint64 sent = log.mid(log.indexOf("stopped after ") + 14).section(' ', 0, 0).toLongLong();
    // The bound is far looser than the 64 KiB kept, because socket buffers can take in more before
    // the server notices the stop, yet it is well below the full 200 MiB.
    EXPECT_LT(sent, 64 * 1024 * 1024) << log.toStdString();
}

TEST(UpdateChecker, ServerFailuresAreNoResponse)
{
    TestSupport::ReplyServer unavailable(503, "Service Unavailable");
    ASSERT_TRUE(unavailable.isListening());
    const QUrl closed = TestSupport::closedLoopbackURL();
    for (const QUrl &address : {unavailable.url(), closed}) {
        UpdateChecker checker("1.2", address, QUrl());
        ZError error;
        EXPECT_EQ(checker.checkUpdate(&error), UpdateChecker::Failed) << address.toString().toStdString();
        EXPECT_EQ(error.description, QString(kNoResponse));
    }
    // Shows that the request reached the server, so the failure came from the 503 and not from a
    // missed connection.
    EXPECT_TRUE(unavailable.waitForLog("\"GET /latest HTTP/1.1\" 503"));
}

TEST(UpdateChecker, WithoutAServerThereIsNothingToAsk)
{
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    // Built while the new folder holds no server address; the second checker is built only after
    // the key has been set.
    const UpdateChecker checker;
    EXPECT_FALSE(checker.hasServer());
    UserDefaults::standard().setObject(QStringLiteral("https://updates.example.com/"), ZKey::UpdateServerURL);
    const UpdateChecker configured;
    EXPECT_TRUE(configured.hasServer());
    // Without a page of its own, the server's address stands for it.
    EXPECT_EQ(configured.homepageURL(), QUrl("https://updates.example.com/"));
}
