// The playlist window's panel: dragged by its background and below the
// table's rows, never above the top of its screen, still as a sheet, and its
// frame remembered in the settings and restored on a screen.
#include "ControllerTestFixture.h"

#include "Interface/HUDWindow.h"
#include "Interface/PlaylistController.h"
#include "Interface/PlaylistPanel.h"
#include "Interface/PlaylistTableView.h"
#include "Interface/SavedWindowFrame.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QScreen>
#include <QTest>

namespace {

// A move of the pointer, button held, to a global position.
void dragTo(QWidget *widget, const QPoint &global)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(widget->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

class PlaylistPanelTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        panel.setGeometry(200, 300, 300, 200);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    QRect screen() const { return panel.screen()->geometry(); }
    std::optional<QRect> savedSetting() const
    {
        return SavedWindowFrame::fromSetting(UserDefaults::standard().objectForKey(ZKey::PlaylistPanel));
    }

    PlaylistPanel panel{UserDefaults::standard()};
};

}

TEST_F(PlaylistPanelTest, DraggedUpwardsItStopsAtTheTopOfTheScreen)
{
    const QPoint grip(150, 8);
    QTest::mousePress(&panel, Qt::LeftButton, {}, grip);
    const QPoint start = panel.mapToGlobal(grip);
    dragTo(&panel, start + QPoint(40, 60));
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(240, 360));
    dragTo(&panel, start + QPoint(-20, -1000));
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(180, screen().top()));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, panel.mapFromGlobal(start + QPoint(-20, -1000)));
    // The drag's end keeps the frame.
    EXPECT_EQ(savedSetting(), QRect(QPoint(180, screen().top()), panel.size()));
}

TEST_F(PlaylistPanelTest, AsASheetOrWithoutAPressInItItDoesNotMove)
{
    const QPoint start = panel.frameGeometry().topLeft();
    // No press in the panel: the drag began elsewhere.
    dragTo(&panel, panel.mapToGlobal(QPoint(100, 100)) + QPoint(50, 50));
    EXPECT_EQ(panel.frameGeometry().topLeft(), start);

    panel.setSheet(true);
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(150, 8));
    dragTo(&panel, panel.mapToGlobal(QPoint(150, 8)) + QPoint(50, 50));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(150, 8));
    EXPECT_EQ(panel.frameGeometry().topLeft(), start);
    // Nor is a sheet's frame kept when it goes.
    panel.hide();
    EXPECT_FALSE(savedSetting());
}

// A floating panel draws its title strip at the top, a little less
// transparent than its body; a sheet has none, its body fills it, and its
// contents begin at its top.
TEST_F(PlaylistPanelTest, AsASheetItDrawsNoTitleStrip)
{
    const auto alphaInStrip = [this] {
        return panel.grab().toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(150, 9).alpha();
    };
    EXPECT_NEAR(alphaInStrip(), 217, 2);
    EXPECT_EQ(panel.contentsRect().top(), HUDLook::titleStripHeight);
    panel.setSheet(true);
    EXPECT_NEAR(alphaInStrip(), 204, 2);
    EXPECT_EQ(panel.contentsRect().top(), 0);
    panel.setSheet(false);
    EXPECT_NEAR(alphaInStrip(), 217, 2);
    EXPECT_EQ(panel.contentsRect().top(), HUDLook::titleStripHeight);
}

TEST_F(PlaylistPanelTest, APressBelowTheTableRowsDragsTheWindow)
{
    UserDefaults::standard().setObject(true, ZKey::FloatingPlaylist);
    controller->showPlaylistWindow();
    PlaylistController *playlist = controller->playlistController();
    ASSERT_FALSE(playlist->isSheet());
    PlaylistPanel *window = playlist->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->move(300, 200);
    QWidget *viewport = playlist->tableView()->viewport();
    const QPoint below(40, viewport->height() - 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, below);
    const QPoint start = viewport->mapToGlobal(below);
    dragTo(viewport, start + QPoint(25, -5000));
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(325, window->screen()->geometry().top()));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
}

TEST_F(PlaylistPanelTest, TheFloatingFrameIsRememberedAndRestoredOnAScreen)
{
    UserDefaults::standard().setObject(true, ZKey::FloatingPlaylist);
    controller->showPlaylistWindow();
    PlaylistController *playlist = controller->playlistController();
    playlist->window()->setGeometry(310, 260, 380, 440);
    playlist->closeAction();
    EXPECT_EQ(savedSetting(), QRect(310, 260, 380, 440));

    // A later start shows it there.
    {
        PlaylistController again(*controller, controller->displayPlaylist());
        again.showWindow();
        EXPECT_EQ(again.window()->frameGeometry(), QRect(310, 260, 380, 440));
        again.closeAction();
    }

    // A frame saved on a screen that is gone comes back onto this one.
    UserDefaults::standard().setObject(SavedWindowFrame::toSetting(QRect(9000, -4000, 380, 440)), ZKey::PlaylistPanel);
    PlaylistController moved(*controller, controller->displayPlaylist());
    moved.showWindow();
    const QRect area = moved.window()->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(moved.window()->frameGeometry())) << moved.window()->frameGeometry().x();
    EXPECT_EQ(moved.window()->size(), QSize(380, 440));
    moved.closeAction();
}
