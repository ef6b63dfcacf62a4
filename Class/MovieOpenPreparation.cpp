#include "MovieOpenPreparation.h"

#include "Movie/ZMovie.h"

MovieOpenPreparation::MovieOpenPreparation(const QUrl &url) : _url(url)
{
    _reading = std::thread([this] { _recording = RecordingReader::readRecording(_url.toLocalFile()); });
    _probing = std::thread([this] {
        ZMovie::ProbeLimits limits;
        limits.cancel = &_cancel->flag();
        _probed = ZMovie::getMovieInfo(_info, _url, &_probeError, limits);
    });
}

MovieOpenPreparation::~MovieOpenPreparation()
{
    // Still running, it is not wanted; once waited for, its cancel belongs
    // to the open that took it.
    if (_reading.joinable() || _probing.joinable())
        _cancel->cancel();
    wait();
}

void MovieOpenPreparation::wait()
{
    if (_reading.joinable())
        _reading.join();
    if (_probing.joinable())
        _probing.join();
}
