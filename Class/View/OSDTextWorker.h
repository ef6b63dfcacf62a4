#pragma once
// Renders the text of an on-screen message (the message line, an error) on
// a thread of its own, so that the window's thread never waits for the
// glyphs and shadow passes. The worker draws with a renderer of its own that
// takes the shown renderer's style at each job; the finished image comes
// back on the owner's thread. Only the newest text counts: one given while
// another is drawn replaces it.
#include "Platform/WorkerThread.h"
#include "Shared/ZAttributedString.h"
#include "View/ZMovieOSD.h"

#include <QImage>

#include <functional>
#include <memory>

class OSDTextWorker {
public:
    // style: the renderer whose style the images take.
    explicit OSDTextWorker(std::shared_ptr<const ZMovieOSD> style);

    // Renders the text; rendered runs on the owner's thread with the image
    // unless another text is given or the job cancelled first.
    void render(const ZAttributedString &text, std::function<void(const QImage &)> rendered);
    void cancel() { _thread.cancel(); }
    // Makes the thread ahead of the first text (WorkerThread::startThread).
    void startThread() { _thread.startThread(); }
    // A text is being rendered whose image has not been handed over.
    bool isBusy() const { return _thread.isBusy(); }

private:
    std::shared_ptr<const ZMovieOSD> _style;
    // The worker thread's alone; made before the thread, gone after it.
    ZMovieOSD _renderer;
    WorkerThread _thread;
};
