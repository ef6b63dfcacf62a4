// An AVI movie indexed by the index builder: its second open of the file,
// the packet walk and the index entries it adds to the probed context.
#include "FuzzSupport.h"
#include "Movie/FFIndexer.h"
#include "Movie/ZMovie.h"

#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzSupport::MemoryFile file(data, size);
    const QUrl url = QUrl::fromLocalFile(file.path());
    MovieInfo info;
    ZMovie movie;
    ZError error;
    if (!ZMovie::getMovieInfo(info, url, &error, {2.0, nullptr}) || !movie.initWithURL(url, info, false, &error))
        return 0;
    std::atomic<bool> quit{false};
    std::mutex frameReadMutex;
    const int stream = av_find_best_stream(info.formatContext.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (auto indexer = FFIndexer::initWithMovie(movie, quit, info.formatContext.get(), stream, frameReadMutex,
                                                {std::chrono::milliseconds(0), 1})) {
        // The file does not grow: the builder catches up with its end.
        while (!indexer->isFinished() && indexer->isRunning())
            std::this_thread::yield();
        quit = true;
    }
    movie.cleanup();
    return 0;
}
