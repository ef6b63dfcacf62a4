#pragma once
// A test with a movie view shown on screen at the size of the main window's
// movie view (750x420), ready to be drawn and grabbed. The view's display
// refreshes are stamped with a manual clock: its time moves only when the
// test says.
#include "Movie/ZMovie_FFMPEG.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewSurface.h"
#include "support/ManualClock.h"
#include "support/ViewFixtures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

// A movie file opened by the FFmpeg engine on the given clock.
inline std::unique_ptr<ZMovie_FFmpeg> openMovie(const QString &path, HostClock &clock)
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    auto movie = std::make_unique<ZMovie_FFmpeg>(clock);
    EXPECT_TRUE(ZMovie::getMovieInfo(info, url, &error) && movie->initWithURL(url, info, false, &error))
        << qPrintable(path) << ": " << qPrintable(error.description);
    return movie;
}

// Counts the window system's exposures of a window: each draws a frame that
// no refresh asked for (other tests' windows come and go on the shared X
// server). Qt hands the first exposure over as an expose event and every
// later one of a window already exposed as a spontaneous paint event alone.
class ExposureCounter : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose || (event->type() == QEvent::Paint && event->spontaneous()))
            ++count;
        return false;
    }
    int count = 0;
};

class ShownMovieViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&view, &ZMovieView::frameSwapped, [this] { ++framesDrawn; });
        view.resize(750, 420);
        view.show();
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (auto *surface = dynamic_cast<ZMovieViewSurface *>(window)) {
                surface->installEventFilter(&exposures);
                _surface = surface;
            }
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, TestSupport::windowExposedTimeoutMs));
        // The first exposure's frame, which comes late on a loaded machine,
        // is drawn before a test counts frames.
        ASSERT_TRUE(QTest::qWaitFor([&] { return framesDrawn > 0; }, TestSupport::windowExposedTimeoutMs));
    }

    // The window the view draws in.
    QWindow *surface() const { return _surface; }

    // The frames drawn beyond the window system's exposures: the view's own.
    int ownFrames() const { return framesDrawn - exposures.count; }

    // Waits for the view to draw one more frame than it has.
    bool waitForFrame(int timeoutMs = 20000)
    {
        const int before = framesDrawn;
        return QTest::qWaitFor([&] { return framesDrawn > before; }, timeoutMs);
    }

    // Hands out every event already queued (notifications from other
    // threads, timers due, paints asked for), so that what they were going
    // to do has been done.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

public:
    ExposureCounter exposures;
    TestSupport::ManualClock clock;
    ZMovieView view{nullptr, clock};
    int framesDrawn = 0;

private:
    QWindow *_surface = nullptr;
};
