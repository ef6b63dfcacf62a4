#include "Movie/ThreadActivity.h"
#include "Movie/WakeSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// A waiter woken by a change counts as busy from the change on, until it has
// done its work and sleeps again: the whole it is part of is never seen idle
// in between, however late the woken thread runs.
TEST(ThreadActivity, AWokenWaiterCountsFromTheChangeUntilItSleepsAgain)
{
    ThreadActivity whole;
    ThreadActivity part(&whole);
    WakeSignal signal;
    signal.setActivity(&part);
    std::atomic<int> asked{0}, done{0};
    std::atomic<bool> quit{false};
    part.threadStarted();
    std::thread worker([&] {
        for (;;) {
            signal.waitUntil([&] { return quit || asked > done; });
            if (quit)
                break;
            ++done;
        }
        part.threadEnded();
    });
    bool settled = true;
    for (int round = 1; settled && round <= 200; ++round) {
        signal.change([&] { asked = round; });
        settled = whole.waitUntilIdle(30s) && done == round;
        EXPECT_TRUE(settled) << "round " << round << ": " << done << " done";
    }
    signal.change([&] { quit = true; });
    worker.join();
    EXPECT_TRUE(whole.waitUntilIdle(0ms));
    EXPECT_TRUE(part.waitUntilIdle(0ms));
}
