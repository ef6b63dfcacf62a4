#pragma once
// A controller with its main window on fresh settings, the movie view's
// messages collected from the log, modal alerts collected and dismissed, and
// helpers that wait for the playing movie.
#include "AppController.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"
#include "DashcamArea.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "support/MovieFixtures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setStorageFolder(settings.path());
        setLogSink([this](const QString &line) {
            static const QString prefix = QStringLiteral("setAttributedMessage: ");
            if (line.startsWith(prefix))
                messages << line.mid(prefix.size());
        });
        QObject::connect(&alertDismisser, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                alerts << box->text() + "|" + box->informativeText();
                box->close();
            }
        });
        alertDismisser.start(20);
        controller = std::make_unique<AppController>();
        controller->setMainWindow(&window);
        controller->awakeFromNib();
        window.show();
    }
    void TearDown() override
    {
        controller.reset();
        setLogSink(nullptr);
    }

    // Processes events until the condition holds; false after the timeout.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    }
    // Hands out every event already queued (notifications posted by the
    // engine's threads among them) and those they queue in turn.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // ffmpeg-made clips: MPEG-4 in AVI with its test picture, every picture
    // a key picture (the engine can stall on a seek while playing that lands
    // between key pictures), named as the recorder names normal recordings
    // ("inf0_<name>_...") so that the recording table lists them. `name`
    // holds no "_".
    static QString clip(const QString &name, double seconds)
    {
        return TestSupport::ffmpegFixture(QStringLiteral("inf0_%1_083000_0001_key.avi").arg(name),
                                          TestSupport::testSource("160x120", 25, seconds) +
                                              QStringList{"-c:v", "mpeg4", "-q:v", "5", "-g", "1"});
    }

    // Opens the files as the user does: they fill the full playlist, the
    // table rebuilds the display playlist, the first one is current.
    void setDisplayPlaylist(const QStringList &paths)
    {
        ASSERT_TRUE(controller->openFiles(paths, Playlist::InsertFileAlone));
        ASSERT_EQ(controller->displayPlaylist().count(), paths.size());
    }

    RecordingTableView *table() const { return window.dashcamArea()->recordingTable(); }
    // Double-clicks the table's row as the user does and waits for the
    // table to ask for its opening.
    bool doubleClickRow(int row)
    {
        RecordingTableView *view = table();
        view->scrollTo(view->recordingModel()->index(row));
        const QPoint point = view->visualRect(view->recordingModel()->index(row)).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, point, view->viewport()->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        bool requested = false;
        const QMetaObject::Connection connection =
            QObject::connect(view, &RecordingTableView::rowOpenRequested, [&] { requested = true; });
        QApplication::sendEvent(view->viewport(), &click);
        const bool opened = waitFor([&] { return requested; }, 15000);
        QObject::disconnect(connection);
        return opened;
    }

    QString openedPath() const
    {
        return controller->movie() ? controller->movie()->url().toLocalFile() : QString();
    }
    // The engine takes one command at a time and a newer one replaces a
    // waiting one: a seek right after a pause would drop the pause.
    bool pauseAndWait()
    {
        // A movie that just opened is first let to start playing.
        if (!waitFor([&] { return controller->movie() && controller->movie()->rate() != 0; }))
            return false;
        controller->pause();
        return waitFor([&] { return controller->movie() && controller->movie()->rate() == 0; });
    }
    // The open movie's sound output is set up off the window's thread, and
    // its audio tracks are enabled then.
    bool waitForAudioTracks()
    {
        return waitFor([&] { return controller->movie() && !controller->isAudioOutputPending(); });
    }
    float currentTime() const { return controller->movie() ? controller->movie()->currentTime() : -1; }
    bool waitForTime(float atLeast) { return waitFor([&] { return currentTime() >= atLeast; }); }
    // Waits until a seek has landed near the time.
    bool waitForTimeNear(float time)
    {
        return waitFor([&] { return controller->movie() && std::abs(currentTime() - time) < 0.15f; });
    }

    QTemporaryDir settings;
    MainWindow window;
    std::unique_ptr<AppController> controller;
    QStringList messages;
    QStringList alerts;
    QTimer alertDismisser;
};
