/*
 * Checks the platform services the program rests on: stored settings, notifications, a lock with a
 * condition, the clock, property lists, localized phrases and the fatal assertion. The settings
 * tests share one process-wide UserDefaults, so each first points it at a temporary folder of its
 * own. The threaded tests order their steps with atomics and locks rather than fixed sleeps. The
 * parser tests feed in good and broken text and look at both the value and the reported error.
 */
#include "Platform/ConditionLock.h"
#include "Platform/FatalAssert.h"
#include "Platform/HostClock.h"
#include "Platform/Localization.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Platform/UserDefaults.h"
#include "support/SettingsWrites.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

TEST(UserDefaults, RegisteredDefaultsAreNeverWritten)
{
    QTemporaryDir dir;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    defaults.registerDefaults({{"TestRegistered", 7}});
    EXPECT_EQ(defaults.integerForKey("TestRegistered"), 7);
    EXPECT_FALSE(defaults.hasUserValue("TestRegistered"));
    // Registering a default is not a change, so no file appears for it.
    EXPECT_FALSE(QFile::exists(defaults.filePath()));
    ASSERT_TRUE(defaults.setObject(8, "TestRegistered"));
    EXPECT_EQ(defaults.integerForKey("TestRegistered"), 8);
    // Removing the user's value uncovers the registered one: 8 gives way to 7 again.
    ASSERT_TRUE(defaults.removeObjectForKey("TestRegistered"));
    EXPECT_EQ(defaults.integerForKey("TestRegistered"), 7);
}

TEST(UserDefaults, TypedValuesSurviveARoundTrip)
{
    QTemporaryDir dir;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    const QDateTime date = QDateTime::fromString("2026-12-16T03:58:00.250Z", Qt::ISODateWithMs);
    const QVariantMap nested{{"Inner", QVariantList{1, "two", 3.5}}};
    defaults.setObject(true, "B");
    // 2 to the 40th does not fit in 32 bits, so a narrower integer on the way would show.
    defaults.setObject(qint64(1) << 40, "I");
    defaults.setObject(0.1, "R");
    defaults.setObject(QString("text"), "S");
    // The length is given because the data begins with a null byte, which would otherwise end it.
    defaults.setObject(QByteArray("\x00\x01\xff", 3), "D");
    defaults.setObject(date, "T");
    defaults.setObject(nested, "M");

    defaults.setStorageFolder(dir.path());  // reload from the file
    // The types are checked as well as the values: the settings file is JSON, which has no types
    // of its own for dates and bytes and one kind of number for 1 and 0.1. The values are here
    // only if the changes were written before the reload, though synchronize was not called.
    EXPECT_EQ(defaults.objectForKey("B").typeId(), QMetaType::Bool);
    EXPECT_TRUE(defaults.boolForKey("B"));
    EXPECT_EQ(defaults.objectForKey("I").typeId(), QMetaType::LongLong);
    EXPECT_EQ(defaults.integerForKey("I"), qint64(1) << 40);
    EXPECT_EQ(defaults.objectForKey("R").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("R"), 0.1);
    EXPECT_EQ(defaults.stringForKey("S"), "text");
    EXPECT_EQ(defaults.dataForKey("D"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(defaults.objectForKey("T").toDateTime(), date);
    EXPECT_EQ(defaults.dictionaryForKey("M"), nested);
}

TEST(UserDefaults, AFailedWriteKeepsTheOldFileAndReportsIt)
{
    QTemporaryDir dir;
    UserDefaults &defaults = UserDefaults::standard();
    // Set while nothing of that name exists; the blocking file comes after, so it is the write
    // that fails.
    defaults.setStorageFolder(dir.path() + "/blocked");
    // A file where the folder should be: the settings cannot be written.
    QFile blocker(dir.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    int told = 0;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Listens for failures of this sender only. The counter is declared first because the callback
    // writes to it.
    const ObserverRegistration failures(center, center.addObserver(UserDefaultsWriteFailedNotification, &defaults,
                                                                   [&](const Notification &) { ++told; }));
    defaults.setObject(1, "Key");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_FALSE(defaults.lastError().description.isEmpty());
    // The value in memory outlives the failed write, so the program goes on with what the user
    // set.
    EXPECT_EQ(defaults.integerForKey("Key"), 1);
    EXPECT_EQ(told, 1);
    // The result tells how the last write went, not whether this value was taken; the value itself
    // is not yet on disk when the call returns.
    EXPECT_FALSE(defaults.setObject(2, "Key")) << "the last write failed";
}

TEST(UserDefaults, ChangesAreReadAtOnceAndWrittenOnceTheyRest)
{
    QTemporaryDir dir;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    TestSupport::SettingsWrites writes(dir.path());
    // As a dragged slider sets them, as quickly as it can.
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 1; i <= 200; ++i) {
        ASSERT_TRUE(defaults.setObject(i / 200.0, "Volume"));
        // Reading back at each step shows that a reader does not wait for the delayed write.
        ASSERT_DOUBLE_EQ(defaults.doubleForKey("Volume"), i / 200.0);
    }
    // Taken before the wait below, so that only the time of the changes enters the bound on the
    // writes.
    const double changing = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The last of the 200 steps is 200 / 200.0 = 1.0, so this value on disk means the final change
    // has arrived.
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return TestSupport::settingsOnDisk(defaults.filePath()).value("Volume") == 1.0; }));
    // At most twice a second while they change, and once after.
    const int written = writes.count();
    // Changes lasting 0.2 s allow 1 + int(0.4) = 1 write; 1.3 s allow 1 + int(2.6) = 3.
    EXPECT_LE(written, 1 + int(changing / 0.5));
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(writes.count(), written) << "nothing left to write";
}

TEST(UserDefaults, ChangesNotYetWrittenAreWrittenWhenSynchronized)
{
    QTemporaryDir dir;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    // Long enough that no delayed write comes during the test; only synchronize can make the file.
    defaults.setWriteDelay(std::chrono::hours(1));
    TestSupport::SettingsWrites writes(dir.path());
    defaults.setObject(0.25, "Volume");
    defaults.setObject(true, "Removed");
    // Set and removed before any write, so the key must not reach the file.
    defaults.removeObjectForKey("Removed");
    EXPECT_FALSE(QFile::exists(defaults.filePath()));
    // Edited by hand meanwhile: the edit stays, under the changes.
    TestSupport::writeFileBytes(defaults.filePath(), R"({"Edited": 3, "Volume": 0.75})");
    EXPECT_TRUE(defaults.synchronize());
    // Put back before the checks, since later tests use the same object.
    defaults.setWriteDelay(UserDefaults::defaultWriteDelay);
    // One write carries the pending changes together.
    EXPECT_EQ(writes.count(), 1);
    const QVariantMap onDisk = TestSupport::settingsOnDisk(defaults.filePath());
    // The pending 0.25 wins over the 0.75 edited in, while the key that was not changed here keeps
    // its edited value.
    EXPECT_EQ(onDisk.value("Volume"), 0.25);
    EXPECT_EQ(onDisk.value("Edited"), 3);
    EXPECT_FALSE(onDisk.contains("Removed"));
}

TEST(NotificationCenter, DeliversByNameAndSender)
{
    NotificationCenter center;
    int a = 0, b = 0, any = 0;
    // The senders hold equal values on purpose: they are told apart by address. A null sender at
    // registration means any sender.
    const int senderA = 0, senderB = 0;
    center.addObserver("N", &senderA, [&](const Notification &) { ++a; });
    center.addObserver("N", &senderB, [&](const Notification &) { ++b; });
    center.addObserver("N", nullptr, [&](const Notification &n) {
        ++any;
        EXPECT_EQ(n.userInfo.value("progress").toInt(), 5);
    });
    center.post("N", &senderA, {{"progress", 5}});
    // Another name from a known sender reaches none of the three observers, so the counts below
    // come from the first post alone.
    center.post("Other", &senderA);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(any, 1);
}

// Removal works from inside a callback. It runs on the delivering thread, so it must not wait for
// that delivery to end, or it would wait for itself.
TEST(NotificationCenter, RemovalDuringDeliveryStopsLaterCalls)
{
    NotificationCenter center;
    // Captured by reference and filled in after the first observer is added; the callback reads it
    // only when a post runs.
    NotificationCenter::Token second = 0;
    int firstCalls = 0, secondCalls = 0;
    center.addObserver("N", nullptr, [&](const Notification &) {
        ++firstCalls;
        center.removeObserver(second);  // removes an observer still due in this post
    });
    second = center.addObserver("N", nullptr, [&](const Notification &) { ++secondCalls; });
    center.post("N", nullptr);
    // The first callback now removes a token that is already gone, which must do no harm.
    center.post("N", nullptr);
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 0);
}

namespace {

// Whether the thread `id` of this process sleeps: it waits on a lock or a
// condition.
bool isSleeping(pid_t id)
{
    // A thread that has ended has no such file; the text is then empty and the answer is false.
    std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // The state follows the command name in parentheses.
    const size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S';
}

}

TEST(NotificationCenter, RemovalWaitsForADeliveryOnAnotherThread)
{
    NotificationCenter center;
    // The test's own thread does the removing, and the callback watches it from the posting
    // thread.
    const pid_t remover = gettid();
    std::atomic<bool> inCallback{false}, removed{false}, calledAfterRemoval{false};
    const auto token = center.addObserver("N", nullptr, [&](const Notification &) {
        inCallback = true;
        // The delivery lasts until the removing thread is blocked (in the
        // removal, or after it when the removal does not wait).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Ends in one of three ways: the removal returned too early, the remover is asleep waiting
        // for this delivery, or the deadline passed, which keeps a failure from hanging the test.
        while (!removed && !isSleeping(remover) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (removed)
            calledAfterRemoval = true;
    });
    std::thread poster([&] { center.post("N", nullptr); });
    // Yields instead of sleeping: a sleeping thread would look to the callback as if it already
    // waited in the removal.
    while (!inCallback)
        std::this_thread::yield();
    center.removeObserver(token);
    // Set before the join, which also puts this thread to sleep. A callback that ends because of
    // that sleep then still finds the flag set.
    removed = true;
    poster.join();
    // If the observer were still registered, this post would call it with removed set and so raise
    // the flag.
    center.post("N", nullptr);
    EXPECT_FALSE(calledAfterRemoval);
}

TEST(ConditionLock, WaitsForItsCondition)
{
    // The condition starts at 0, so the worker stays blocked until this thread releases the lock
    // with 1.
    ConditionLock lock(0);
    std::atomic<int> stage{0};
    std::thread worker([&] {
        lock.lockWhenCondition(1);
        stage = 2;
        lock.unlockWithCondition(0);
    });
    EXPECT_FALSE(lock.tryLockWhenCondition(1));
    // Takes the lock whatever its condition is.
    lock.lock();
    // A worker let in too early would have its 2 overwritten by this 1, and the check after the
    // join would fail.
    stage = 1;
    lock.unlockWithCondition(1);
    worker.join();
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(lock.condition(), 0);
    EXPECT_FALSE(lock.lockWhenCondition(1, 0.01));
    // Succeeds only if the timed-out call before it did not keep the lock. This one does hold it,
    // hence the unlock.
    EXPECT_TRUE(lock.lockWhenCondition(0, 0.01));
    lock.unlock();
}

TEST(HostClock, IsMonotonicNanoseconds)
{
    // Read between two readings of the standard library's monotonic clock,
    // at least 2 ms apart.
    const auto before = std::chrono::steady_clock::now();
    const uint64_t a = HostClock::system().now();
    uint64_t b = a;
    // The difference is unsigned, so a clock stepping back gives a huge number, which ends the
    // loop and fails the last check.
    while (b - a < 2'000'000u)
        b = HostClock::system().now();
    const auto after = std::chrono::steady_clock::now();
    EXPECT_LE(b - a, uint64_t(std::chrono::nanoseconds(after - before).count()));
}

TEST(PropertyList, ReadsEveryValueType)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>s</key><string>설정 &amp; more</string>
  <key>i</key><integer>-42</integer>
  <key>r</key><real>2.5</real>
  <key>t</key><true/>
  <key>f</key><false/>
  <key>d</key><data>AAH/</data>
  <key>date</key><date>2026-12-16T03:58:00Z</date>
  <key>a</key><array><string>x</string><dict><key>k</key><integer>1</integer></dict></array>
</dict></plist>)";
    ZError error;
    const auto root = PropertyList::parse(xml, &error);
    ASSERT_TRUE(root) << error.description.toStdString();
    const QVariantMap map = root->toMap();
    EXPECT_EQ(map["s"].toString(), QString::fromUtf8("설정 & more"));
    EXPECT_EQ(map["i"].toLongLong(), -42);
    EXPECT_DOUBLE_EQ(map["r"].toDouble(), 2.5);
    EXPECT_EQ(map["t"], QVariant(true));
    EXPECT_EQ(map["f"], QVariant(false));
    // AAH/ is base64 for the sextets 0, 0, 7 and 63, which join to the bytes 00 01 FF.
    EXPECT_EQ(map["d"].toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(map["date"].toDateTime(), QDateTime(QDate(2026, 12, 16), QTime(3, 58), Qt::UTC));
    const QVariantList array = map["a"].toList();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array[1].toMap()["k"].toInt(), 1);
}

TEST(PropertyList, RejectsBrokenDocuments)
{
    // In turn: no document, a key without a value, a value without a key, digits followed by a
    // letter, an element closed by the wrong tag, and a foreign root. Each must fail with a
    // description.
    const char *broken[] = {
        "",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<other/>",
    };
    for (const char *xml : broken) {
        ZError error;
        EXPECT_FALSE(PropertyList::parse(xml, &error)) << xml;
        EXPECT_FALSE(error.description.isEmpty()) << xml;
    }
    ZError error;
    EXPECT_FALSE(PropertyList::read("/nonexistent/file.plist", &error));
    EXPECT_EQ(error.code, 2);
}

TEST(PropertyList, NestingIsLimited)
{
    // Wraps one value in the given number of arrays; the value inside does not count as a level.
    auto nested = [](int depth) {
        return "<plist>" + QByteArray("<array>").repeated(depth) + "<true/>" + QByteArray("</array>").repeated(depth)
               + "</plist>";
    };
    EXPECT_TRUE(PropertyList::parse(nested(256)));
    // 257 is the first depth refused; 10000 must be refused the same way instead of using up the
    // stack.
    for (int depth : {257, 10000}) {
        ZError error;
        EXPECT_FALSE(PropertyList::parse(nested(depth), &error)) << depth;
        EXPECT_TRUE(error.description.contains("nested")) << error.description.toStdString();
    }
}

TEST(PropertyList, ReadsTheBundleInfo)
{
    // The leading colon is Qt's mark for a resource built into the program, so no file on disk is
    // needed.
    const auto info = PropertyList::read(":/Info.plist");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->toMap()["CFBundleName"].toString(), "Zelvik");
    EXPECT_FALSE(info->toMap()["CFBundleDocumentTypes"].toList().isEmpty());
}

TEST(Localization, UntranslatedPhraseIsItself)
{
    EXPECT_EQ(ZLocalized("Cannot open file"), "Cannot open file");
}

TEST(FatalAssertDeathTest, StopsWithTheConditionText)
{
    // The threadsafe style runs the test program anew for the dying child instead of only forking,
    // which matters after tests that started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int running = 1;
    // The text is a pattern looked for in what the child writes to standard error.
    EXPECT_DEATH(Z_ASSERT(!running), "!running");
}
