// The worker thread runs the work off the owner's thread and hands back
// only the newest job's completion, on the owner's thread.
#include "Platform/WorkerThread.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>

namespace {

// A gate the work waits at until the test opens it.
class Gate {
public:
    void open()
    {
        std::lock_guard lock(_mutex);
        _open = true;
        _opened.notify_all();
    }
    void pass()
    {
        std::unique_lock lock(_mutex);
        _opened.wait(lock, [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

}

TEST(WorkerThread, WorkRunsOnItsThreadAndTheCompletionOnTheOwners)
{
    WorkerThread worker;
    std::atomic<QThread *> workThread{nullptr};
    QThread *completionThread = nullptr;
    worker.start([&] { workThread = QThread::currentThread(); }, [&] { completionThread = QThread::currentThread(); });
    EXPECT_TRUE(worker.isBusy());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !worker.isBusy(); }, 20000));
    EXPECT_EQ(completionThread, QThread::currentThread());
    EXPECT_NE(workThread.load(), nullptr);
    EXPECT_NE(workThread.load(), QThread::currentThread());
}

// Its work runs below the owner's thread, which it must not keep waiting
// for a processor.
TEST(WorkerThread, WorkRunsAtALowerPriorityThanTheOwnersThread)
{
    if (getpriority(PRIO_PROCESS, 0) == 19)
        GTEST_SKIP() << "the tests run at the lowest priority already";
    WorkerThread worker;
    std::atomic<int> workNiceness{-100};
    worker.start([&] { workNiceness = getpriority(PRIO_PROCESS, 0); }, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !worker.isBusy(); }, 20000));
    EXPECT_GT(workNiceness.load(), getpriority(PRIO_PROCESS, 0));
}

TEST(WorkerThread, OnlyTheNewestJobCompletes)
{
    WorkerThread worker;
    Gate started, gate;
    std::atomic<int> worked{0};
    QStringList completed;
    // The first job holds the thread while the second and third are
    // started: the third replaces the waiting second one.
    worker.start([&] { started.open(); gate.pass(); ++worked; }, [&] { completed << "first"; });
    started.pass();
    worker.start([&] { ++worked; }, [&] { completed << "second"; });
    worker.start([&] { ++worked; }, [&] { completed << "third"; });
    gate.open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !worker.isBusy(); }, 20000));
    EXPECT_EQ(completed, QStringList({"third"}));
    EXPECT_EQ(worked.load(), 2);
}

TEST(WorkerThread, ACancelledJobDoesNotComplete)
{
    WorkerThread worker;
    Gate started, gate;
    std::atomic<bool> worked{false};
    bool completed = false;
    worker.start([&] { started.open(); gate.pass(); worked = true; }, [&] { completed = true; });
    started.pass();
    worker.cancel();
    EXPECT_FALSE(worker.isBusy());
    gate.open();
    // A job started afterwards completes, after the cancelled one's work.
    bool next = false;
    worker.start([] {}, [&] { next = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return next; }, 20000));
    EXPECT_TRUE(worked);
    EXPECT_FALSE(completed);
}

TEST(WorkerThread, DestroyingTheWorkerWaitsForItsWorkAndDropsTheCompletion)
{
    Gate started, gate;
    std::atomic<bool> worked{false};
    bool completed = false;
    {
        WorkerThread worker;
        worker.start([&] { started.open(); gate.pass(); worked = true; }, [&] { completed = true; });
        started.pass();
        gate.open();
    }
    EXPECT_TRUE(worked);
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
}
