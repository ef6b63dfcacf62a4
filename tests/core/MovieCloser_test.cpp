// The closer ends the movies handed to it on a thread of its own, one after
// another in the order given, sets the sound output of a movie up on another
// while they close (after them when its device plays alone), and its waits
// end only once everything given is done.
#include "Movie/MovieCloser.h"
#include "Movie/ZMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What the closes did, in order: the movie's number at its cleanup and at
// its end, and the thread each ran on.
struct CloseRecord {
    std::mutex mutex;
    std::condition_variable noted;
    std::vector<int> steps;
    std::vector<std::thread::id> threads;

    void note(int step)
    {
        {
            std::lock_guard lock(mutex);
            steps.push_back(step);
            threads.push_back(std::this_thread::get_id());
        }
        noted.notify_all();
    }

    // Until `step` is noted; false after 30 s.
    bool waitFor(int step)
    {
        std::unique_lock lock(mutex);
        return noted.wait_for(lock, std::chrono::seconds(30),
                              [&] { return std::find(steps.begin(), steps.end(), step) != steps.end(); });
    }
};

// Notes its cleanup as its number, its end as minus its number and the
// setting up of its sound output as its number plus 100. An output of one
// device waits for the device first; a cleanup may wait for a step noted
// elsewhere before it ends.
class RecordedMovie : public ZMovie {
public:
    struct Options {
        bool outputPlaysAlone = true;
        std::optional<int> cleanupAwaits;
    };

    RecordedMovie(CloseRecord &record, int number, Options options)
        : _record(record), _number(number), _options(options)
    {
    }
    RecordedMovie(CloseRecord &record, int number) : RecordedMovie(record, number, Options()) {}
    ~RecordedMovie() override { _record.note(-_number); }
    void cleanup() override
    {
        _record.note(_number);
        if (_options.cleanupAwaits) {
            EXPECT_TRUE(_record.waitFor(*_options.cleanupAwaits));
        }
        ZMovie::cleanup();
    }
    void prepareAudioOutput(const std::function<bool()> &untilDeviceFree) override
    {
        if (_options.outputPlaysAlone && !untilDeviceFree())
            return;
        _record.note(100 + _number);
    }

private:
    CloseRecord &_record;
    int _number;
    Options _options;
};

}
TEST(MovieCloser, EndsEachMovieOffTheCallersThreadInTheOrderGiven)
{
    CloseRecord record;
    MovieCloser closer;
    for (int number = 1; number <= 3; ++number) {
        closer.close(std::make_unique<RecordedMovie>(record, number));
        // No movie is nothing to close.
        closer.close(nullptr);
    }
    closer.waitUntilClosed();
    std::lock_guard lock(record.mutex);
    EXPECT_EQ(record.steps, (std::vector<int>{1, -1, 2, -2, 3, -3}));
    for (const std::thread::id thread : record.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(MovieCloser, ItsEndWaitsForTheMoviesStillToBeClosed)
{
    CloseRecord record;
    {
        MovieCloser closer;
        closer.close(std::make_unique<RecordedMovie>(record, 1));
        closer.close(std::make_unique<RecordedMovie>(record, 2));
    }
    std::lock_guard lock(record.mutex);
    EXPECT_EQ(record.steps, (std::vector<int>{1, -1, 2, -2}));
}

// The output of the movie opened next, when its device plays alone, is set
// up once the movies closed before it are gone (their device is free then),
// and before its own close given later; the caller hears of it on the
// closer's threads.
TEST(MovieCloser, SetsAnOutputOfOneDeviceUpBetweenTheClosesGivenBeforeAndAfter)
{
    CloseRecord record;
    MovieCloser closer;
    closer.close(std::make_unique<RecordedMovie>(record, 1));
    auto next = std::make_unique<RecordedMovie>(record, 2);
    closer.prepareAudioOutput(*next, [&] { record.note(0); });
    ASSERT_TRUE(record.waitFor(102));
    closer.close(std::move(next));
    closer.waitUntilClosed();
    std::lock_guard lock(record.mutex);
    EXPECT_EQ(record.steps, (std::vector<int>{1, -1, 102, 0, 2, -2}));
    for (const std::thread::id thread : record.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

// An output that plays beside others is set up while the movie closed
// before it is still closing (its device's close can take long); the
// earlier movie's cleanup ends only once the caller heard of the output, so
// that with the output waiting for it the test would fail.
TEST(MovieCloser, SetsAnOutputBesideOthersUpWhileAnEarlierMovieCloses)
{
    CloseRecord record;
    MovieCloser closer;
    closer.close(std::make_unique<RecordedMovie>(record, 1, RecordedMovie::Options{true, 0}));
    auto next = std::make_unique<RecordedMovie>(record, 2, RecordedMovie::Options{false, {}});
    closer.prepareAudioOutput(*next, [&] { record.note(0); });
    ASSERT_TRUE(record.waitFor(0));
    closer.close(std::move(next));
    closer.waitUntilClosed();
    std::lock_guard lock(record.mutex);
    // Movie 1's cleanup starts before or after the output is set up, and
    // ends after it.
    std::vector<int> steps = record.steps;
    std::erase(steps, 1);
    EXPECT_EQ(steps, (std::vector<int>{102, 0, -1, 2, -2}));
}

// Movies reopened faster than a device closes: a movie closed while its
// output waits for the device, or before its output's turn, gets none, and
// its close waits for no device.
TEST(MovieCloser, AMovieClosedBeforeItsOutputIsSetUpGetsNone)
{
    CloseRecord record;
    MovieCloser closer;
    // Movie 1's close lasts until the test notes 7.
    closer.close(std::make_unique<RecordedMovie>(record, 1, RecordedMovie::Options{true, 7}));
    ASSERT_TRUE(record.waitFor(1));
    std::vector<std::unique_ptr<RecordedMovie>> movies;
    for (int number = 2; number <= 4; ++number) {
        movies.push_back(std::make_unique<RecordedMovie>(record, number));
        closer.prepareAudioOutput(*movies.back(), [&record, number] { record.note(10 * number); });
    }
    closer.close(std::move(movies[0]));
    closer.close(std::move(movies[1]));
    record.note(7);
    ASSERT_TRUE(record.waitFor(40));
    closer.close(std::move(movies[2]));
    closer.waitUntilClosed();
    std::lock_guard lock(record.mutex);
    EXPECT_EQ(record.steps, (std::vector<int>{1, 7, -1, 104, 40, 2, -2, 3, -3, 4, -4}));
}
