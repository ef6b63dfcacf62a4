// The closer ends the movies handed to it on a thread of its own, one after
// another in the order given, sets the sound output of a movie up in the
// same order, and its waits end only once everything given is done.
#include "Movie/MovieCloser.h"
#include "Movie/ZMovie.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the closes did, in order: the movie's number at its cleanup and at
// its end, and the thread each ran on.
struct CloseRecord {
    std::mutex mutex;
    std::vector<int> steps;
    std::vector<std::thread::id> threads;

    void note(int step)
    {
        std::lock_guard lock(mutex);
        steps.push_back(step);
        threads.push_back(std::this_thread::get_id());
    }
};

// Notes its cleanup as its number, its end as minus its number and the
// setting up of its sound output as its number plus 100.
class RecordedMovie : public ZMovie {
public:
    RecordedMovie(CloseRecord &record, int number) : _record(record), _number(number) {}
    ~RecordedMovie() override { _record.note(-_number); }
    void cleanup() override
    {
        _record.note(_number);
        ZMovie::cleanup();
    }
    void prepareAudioOutput() override { _record.note(100 + _number); }

private:
    CloseRecord &_record;
    int _number;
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

// The output of the movie opened next is set up once the movies closed
// before it are gone (a device of one output is free then), and before its
// own close given later; the caller hears of it on the closer's thread.
TEST(MovieCloser, SetsASoundOutputUpBetweenTheClosesGivenBeforeAndAfter)
{
    CloseRecord record;
    MovieCloser closer;
    closer.close(std::make_unique<RecordedMovie>(record, 1));
    auto next = std::make_unique<RecordedMovie>(record, 2);
    closer.prepareAudioOutput(*next, [&] { record.note(0); });
    closer.close(std::move(next));
    closer.waitUntilClosed();
    std::lock_guard lock(record.mutex);
    EXPECT_EQ(record.steps, (std::vector<int>{1, -1, 102, 0, 2, -2}));
    for (const std::thread::id thread : record.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}
