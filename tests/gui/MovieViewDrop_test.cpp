// Files dragged onto the movie view: synthetic drags against the command
// each ends in.
#include "Shared/ZelvikFunctions.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewDelegate.h"
#include "View/ZMovieViewLayer.h"
#include "support/TestSupport.h"
#include "support/ViewFixtures.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the controller: the file, subtitle and playlist window commands append one string
// to a list, so a test checks which command ran, with which paths and in what order by comparing
// lists. The other overrides do nothing and leave no trace in the list.
class DropDelegate : public ZMovieViewDelegate {
public:
    QStringList calls;
    // Changed by showPlaylistWindow and hidePlaylistWindow, so that a question after either
    // command gets the new state, as it would from a real window.
    bool playlistVisible = false;

    bool isFullScreen() const override { return false; }
    bool isDesktopBackground() const override { return false; }
    void fullScreenAction() override {}
    void desktopBackgroundAction() override {}
    void playAction() override {}
    void closeMovie() override {}
    void scrollWheelAction(QWheelEvent *) override {}
    void updateLetterBoxHeightMenuItems() override {}
    // The comma operator runs record first and then makes true the result, which reports the files
    // as opened.
    bool openFiles(const QStringList &paths) override { return record("openFiles", paths), true; }
    void addFiles(const QStringList &paths) override { record("addFiles", paths); }
    bool openSubtitleFiles(const QStringList &paths) override { return record("openSubtitleFiles", paths), true; }
    void addSubtitleFiles(const QStringList &paths) override { record("addSubtitleFiles", paths); }
    bool playlistWindowVisible() const override { return playlistVisible; }
    void showPlaylistWindow() override { playlistVisible = true; calls << "showPlaylistWindow"; }
    void hidePlaylistWindow() override { playlistVisible = false; calls << "hidePlaylistWindow"; }

private:
    // Joins the command and its paths into one entry: "addFiles" with /cards/a.avi and
    // /cards/b.mp4 becomes "addFiles /cards/a.avi,/cards/b.mp4". Test paths should hold no comma,
    // or two lists could give the same entry.
    void record(const char *command, const QStringList &paths) { calls << QString(command) + " " + paths.join(','); }
};

class MovieViewDropTest : public testing::Test {
protected:
    // Shows the view in a real window before a drag begins. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        view.setDelegate(&delegate);
        view.resize(320, 180);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, TestSupport::windowExposedTimeoutMs));
    }

    // Builds the contents of a drag. A path that starts with "http" stays a web URL, and the
    // others become file URLs. The caller owns the result and must keep it alive while events use
    // it, since they hold a bare pointer to it.
    static std::unique_ptr<QMimeData> files(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << (path.startsWith("http") ? QUrl(path) : QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }
    // Begins a drag and tells whether it was accepted. This has to come before move, drop and
    // leave, because QApplication passes those on to the widget that accepted the entry.
    bool enter(const QMimeData *data)
    {
        QDragEnterEvent event(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        // Starts as refused, so that a true result can come only from the handling of the event.
        event.setAccepted(false);
        QApplication::sendEvent(&view, &event);
        return event.isAccepted();
    }
    Qt::DropAction move(const QMimeData *data, Qt::KeyboardModifiers modifiers)
    {
        QDragMoveEvent event(QPoint(60, 60), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                             modifiers);
        event.setAccepted(false);
        QApplication::sendEvent(&view, &event);
        // A refused event can still carry a proposed drop action, so refusal is turned into
        // IgnoreAction instead of reading that value.
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    bool drop(const QMimeData *data, Qt::KeyboardModifiers modifiers)
    {
        QDropEvent event(QPointF(60, 60), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                         modifiers);
        event.setAccepted(false);
        QApplication::sendEvent(&view, &event);
        return event.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(&view, &event);
    }
    float border() const { return view.rootLayer()->borderWidth(); }

    // Declared before the view, so it is destroyed after it and the view's pointer to it stays
    // good to the end.
    DropDelegate delegate;
    ZMovieView view;
};

}

TEST_F(MovieViewDropTest, DragContentsAndModifiersEndInTheirCommand)
{
    struct Case {
        const char *name;
        QStringList paths;
        // The modifiers of each move, in order; the drop keeps the last.
        std::vector<Qt::KeyboardModifiers> moves;
        // What the view should take the drag for on entry, before a move has told it of any
        // modifier.
        int kindOnEntry;
        Qt::DropAction operation;
        QString command;   // empty: the drop is refused
    };
    const Case cases[] = {
        {"a movie and a subtitle open both", {"/cards/a.avi", "/cards/a.srt"}, {Qt::NoModifier},
         ZDragActionOpenMovies, Qt::LinkAction, "openFiles /cards/a.avi,/cards/a.srt"},
        {"movies with Alt are added", {"/cards/a.avi", "/cards/b.mp4"}, {Qt::AltModifier}, ZDragActionOpenMovies,
         Qt::CopyAction, "addFiles /cards/a.avi,/cards/b.mp4"},
        {"subtitles open", {"/cards/a.srt"}, {Qt::NoModifier}, ZDragActionSubtitles, Qt::LinkAction,
         "openSubtitleFiles /cards/a.srt"},
        {"subtitles with Alt are added", {"/cards/a.srt", "/cards/b.ass"}, {Qt::AltModifier}, ZDragActionSubtitles,
         Qt::CopyAction, "addSubtitleFiles /cards/a.srt,/cards/b.ass"},
        {"releasing Alt before the drop opens", {"/cards/a.srt"}, {Qt::AltModifier, Qt::NoModifier},
         ZDragActionSubtitles, Qt::LinkAction, "openSubtitleFiles /cards/a.srt"},
        {"an http URL is refused", {"http://example.com/a.avi"}, {Qt::NoModifier}, ZDragActionNone, Qt::IgnoreAction,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One view and one delegate serve the whole table, so the commands of the previous case
        // have to go first.
        delegate.calls.clear();
        const std::unique_ptr<QMimeData> data = files(c.paths);
        const bool entered = enter(data.get());
        EXPECT_EQ(view.dragAction(), c.kindOnEntry);
        EXPECT_EQ(entered, c.kindOnEntry != ZDragActionNone);
        EXPECT_EQ(border(), c.kindOnEntry != ZDragActionNone ? 10.0f : 0.0f);
        // (A refused drag starts no timer; that of an earlier drag may still run.)
        if (c.kindOnEntry != ZDragActionNone) {
            EXPECT_TRUE(view.isDraggingTimerActive());
        }
        // Keeps IgnoreAction for a drag refused on entry, which is what the http case expects.
        // Otherwise the last move decides: Alt and then no modifier ends as LinkAction, not
        // CopyAction.
        Qt::DropAction operation = Qt::IgnoreAction;
        if (entered)
            for (Qt::KeyboardModifiers modifiers : c.moves)
                operation = move(data.get(), modifiers);
        EXPECT_EQ(operation, c.operation);
        if (!entered) {
            EXPECT_TRUE(delegate.calls.isEmpty());
            continue;
        }
        // The drop repeats the modifiers of the last move, so in the case that releases Alt it
        // arrives with none and must end in openSubtitleFiles.
        EXPECT_EQ(drop(data.get(), c.moves.back()), !c.command.isEmpty());
        EXPECT_EQ(view.dragAction(), ZDragActionNone);
        EXPECT_EQ(border(), 0.0f);
        // Opening waits for the drop to finish.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !delegate.calls.isEmpty(); }, 20000));
        // Comparing the whole list also catches a second command recorded by then, not just a
        // wrong first one.
        EXPECT_EQ(delegate.calls, QStringList{c.command});
    }
}

TEST_F(MovieViewDropTest, PlaylistRowsShowTheBorderButAreRefused)
{
    QMimeData data;
    // The data has the playlist's own format and no URLs. Such a drag is accepted on entry, yet
    // both its move and its drop must be refused.
    data.setData(ZPlaylistItemDataType, "0");
    ASSERT_TRUE(enter(&data));
    EXPECT_EQ(view.dragAction(), ZDragActionPlaylistRows);
    EXPECT_EQ(border(), 10.0f);
    EXPECT_EQ(move(&data, Qt::NoModifier), Qt::IgnoreAction);
    EXPECT_FALSE(drop(&data, Qt::NoModifier));
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(MovieViewDropTest, ControlTogglesThePlaylistWindowAndTheDropHidesIt)
{
    const std::unique_ptr<QMimeData> data = files({"/cards/a.avi"});
    ASSERT_TRUE(enter(data.get()));
    // Three moves with Control held: the window starts hidden, so they show, hide and show it. The
    // odd count leaves it visible, which gives the drop something to hide.
    move(data.get(), Qt::ControlModifier);
    move(data.get(), Qt::ControlModifier);
    move(data.get(), Qt::ControlModifier);
    EXPECT_EQ(delegate.calls, (QStringList{"showPlaylistWindow", "hidePlaylistWindow", "showPlaylistWindow"}));
    delegate.calls.clear();
    EXPECT_TRUE(drop(data.get(), Qt::NoModifier));
    // Looks at the first entry only, as the command that opens the file may follow later. On an
    // empty list value(0) gives an empty string, so the check fails without a crash.
    EXPECT_EQ(delegate.calls.value(0), "hidePlaylistWindow");
}

TEST_F(MovieViewDropTest, ADragThatLeavesBeforeTheSecondRaisesNothing)
{
    // A second window that can hold the activation, so that the view's window gaining it can be
    // noticed.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, TestSupport::windowExposedTimeoutMs));
    view.setActivateOnDragging(true);
    const std::unique_ptr<QMimeData> data = files({"/cards/a.avi"});
    ASSERT_TRUE(enter(data.get()));
    leave();
    EXPECT_EQ(border(), 0.0f);
    other.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return other.isActiveWindow(); }, 20000));
    // The timer is not cancelled: when it fires it finds no drag.
    view.draggingTimerElapsed();
    // Lets a pending activation take effect first; without this the check below could pass too
    // early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(other.isActiveWindow());

    // A drag still over the view activates its window.
    ASSERT_TRUE(enter(data.get()));
    // Called directly, so the test need not wait for the timer. Unlike the first call, this one
    // comes while a drag is over the view.
    view.draggingTimerElapsed();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return view.isActiveWindow(); }, 20000));
    leave();
}
