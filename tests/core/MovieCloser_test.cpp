// The closer ends the movies handed to it on a thread of its own, one after
// another in the order given, and its waits end only once they are gone.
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

// Notes its cleanup as its number and its end as minus its number.
class RecordedMovie : public ZMovie {
public:
    RecordedMovie(CloseRecord &record, int number) : _record(record), _number(number) {}
    ~RecordedMovie() override { _record.note(-_number); }
    void cleanup() override
    {
        _record.note(_number);
        ZMovie::cleanup();
    }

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
