/*
 * Turns the deadline and the cancel flag into the answer FFmpeg polls while it blocks: nonzero
 * makes it abort the operation.
 */
#include "Movie/ReadInterrupt.h"

void ReadInterrupt::setDeadline(double seconds)
{
    _deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool ReadInterrupt::isInterrupted() const
{
    const std::atomic<bool> *cancel = _cancel;
    return (cancel && *cancel) || Clock::now() > _deadline.load();
}

int ReadInterrupt::interrupted(void *opaque)
{
    return static_cast<const ReadInterrupt *>(opaque)->isInterrupted() ? 1 : 0;
}
