/*
 * Runs a movie's opening on its own thread beside the reading of a recording's data; the opener's
 * results may be read only after wait has joined that thread.
 */
#include "MovieOpenPreparation.h"

MovieOpenPreparation::MovieOpenPreparation(const MovieOpenRequest &request, Opener opener,
                                           std::unique_ptr<MovieOpenPreparation> superseded)
    : _request(request)
{
    if (superseded)
        superseded->abandon();
    if (_request.recording)
        _reading = std::make_unique<RecordingDataReading>(_request.url.toLocalFile());
    _opening = std::thread([this, opener = std::move(opener), superseded = std::move(superseded)]() mutable {
        _movie = opener(*_cancel, &_openError, &_madeBy);
        // Joins the older preparation's thread, so wait on this one lasts until that has ended
        // too.
        superseded.reset();
    });
}

MovieOpenPreparation::~MovieOpenPreparation()
{
    // Still running, it is not wanted; once waited for, its cancel belongs
    // to the open that took it.
    if (_opening.joinable())
        _cancel->cancel();
    // The opener writes _movie on its thread, so the join must come before the test below.
    wait();
    if (_movie)
        _movie->cleanup();
}

void MovieOpenPreparation::abandon()
{
    _cancel->cancel();
    if (_reading)
        _reading->cancel();
}

void MovieOpenPreparation::wait()
{
    if (_opening.joinable())
        _opening.join();
    if (_reading)
        _reading->waitForIndex();
}
