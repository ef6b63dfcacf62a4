/*
 * Checks what the HUD helpers do to plain Qt widgets, in three ways: by reading pixels of a
 * grabbed panel, by comparing the style of controls with the shared HUD style, and by sending
 * mouse events to a table. initHUDWindow() dresses a whole window, initHUDSubviews() the controls
 * inside one, so the controls are created before that call. The table test needs a window that is
 * really shown, because it measures how far a drag moves it.
 */
#include "Interface/CustomSegmentedControl.h"
#include "Interface/HUDWindow.h"
#include "Interface/SkinStyle.h"

#include <QComboBox>
#include <QCommandLinkButton>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(HUDWindow, PanelBodyStripAndCorners)
{
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.resize(200, 100);
    initHUDWindow(&panel);
    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor body = image.pixelColor(100, 60);
    EXPECT_NEAR(body.red(), 26, 2);
    // 204 of 255 is an opacity of 0.8, and the strip's 217 is about 0.85; the tolerance of 2 takes
    // up rounding.
    EXPECT_NEAR(body.alpha(), 204, 2);
    // The strip is the same grey, a little less transparent.
    const QColor strip = image.pixelColor(100, 9);
    EXPECT_NEAR(strip.red(), 26, 2);
    EXPECT_NEAR(strip.alpha(), 217, 2);
    // Rounded corners: transparent at the four corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)})
        EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    // The outline along the left edge.
    EXPECT_NEAR(image.pixelColor(0, 60).red(), 51, 6);
}

TEST(HUDWindow, RestylesStandardControlsByExactClass)
{
    QWidget panel;
    auto *tabs = new QTabWidget(&panel);
    auto *page = new QWidget;
    tabs->addTab(page, "One");
    auto *button = new QPushButton("Ok", page);
    auto *flat = new QPushButton("Flat", page);
    flat->setFlat(true);
    // A class of its own, derived from the push button, keeps its look.
    auto *own = new QCommandLinkButton("Link", &panel);
    auto *popUp = new QComboBox(&panel);
    auto *slider = new QSlider(&panel);
    auto *label = new QLabel("Text", &panel);
    auto *segments = new CustomSegmentedControl({"A", "B"}, &panel);
    // Called once the controls exist, since it restyles what it finds in the panel. The buttons
    // sit inside a tab page, so nested levels have to be reached too.
    initHUDSubviews(&panel);
    SkinStyle *hud = SkinStyle::shared("HUD");
    EXPECT_EQ(button->style(), hud);
    EXPECT_NE(flat->style(), hud);
    EXPECT_NE(own->style(), hud);
    EXPECT_EQ(popUp->style(), hud);
    EXPECT_EQ(slider->style(), hud);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), HUDLook::text);
    EXPECT_FALSE(segments->grab().isNull());
}

TEST(HUDWindow, PressBelowTheRowsMovesTheWindow)
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    initHUDWindow(&window);
    auto *table = new HUDTableView(&window);
    table->setGeometry(0, 0, 300, 200);
    QStandardItemModel model(2, 1);
    table->setModel(&model);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Selected beforehand, so that the press below the rows can be seen to clear the selection.
    table->selectRow(0);
    QWidget *viewport = table->viewport();
    const QPoint below(50, 180);
    QTest::mousePress(viewport, Qt::LeftButton, {}, below);
    EXPECT_FALSE(table->selectionModel()->hasSelection());
    const QPoint start = window.frameGeometry().topLeft();
    // Built by hand to say that the left button is still held. Its global position lies 30 right
    // and 20 down of the press, the distance the window has to move.
    QMouseEvent move(QEvent::MouseMove, QPointF(below + QPoint(30, 20)), viewport->mapToGlobal(QPointF(below + QPoint(30, 20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    EXPECT_EQ(window.frameGeometry().topLeft(), start + QPoint(30, 20));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    // A press on a row selects it as usual.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table->visualRect(model.index(1, 0)).center());
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1, {}));
}
