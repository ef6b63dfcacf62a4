/*
 * Drives the recordings table and the alert sheet as a user would, and compares what they report
 * and draw with fixed expectations. reloadRows fills the table's model, whose roles are read
 * directly before the drawn picture is sampled for the highlight. Double-clicks go to the viewport
 * as events; two signals log their rows, and a clock started by the first measures the gap to the
 * second.
 */
#include "Dashcam/DashcamAlert.h"
#include "Dashcam/DashcamText.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A name's place in this list is its row. The model takes the kind from the prefix (evt1 gives E,
// pak0 gives P) and starts the label with the time field, 101500 for row 0.
const QStringList kNames = {"inf0_20261216_101500_0001_F.avi", "evt1_20261216_101600_0002_F.avi",
                            "pak0_20261216_101700_0003_F.avi"};

// Sends the double-click alone, with no press or release before it. The viewport is the target
// because an item view gets its mouse events there, and visualRect's points are in its
// coordinates.
void doubleClick(QWidget *viewport, QPoint point)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, point, viewport->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Whether the row's middle shows the blue highlight.
bool rowHighlighted(const QImage &image, const QRect &row)
{
    // Samples two pixels in from the row's left edge. Both limits are needed: white has enough
    // blue but fails on red, and black passes on red but fails on blue.
    const QColor colour = image.pixelColor(row.left() + 2, row.center().y());
    return colour.blue() > 150 && colour.red() < 120;
}

}

TEST(RecordingTableView, RowsShowLabelsIconsAndTheCurrentRow)
{
    RecordingTableView table;
    table.resize(260, 120);
    table.reloadRows(kNames, 1);
    RecordingTableModel *model = table.recordingModel();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0).data().toString(), "101500   inf0_20261216_101500_0001_F");
    EXPECT_EQ(model->index(1).data(RecordingTableModel::KindRole).toString(), "E");
    EXPECT_EQ(model->index(2).data(RecordingTableModel::KindRole).toString(), "P");
    EXPECT_FALSE(model->index(2).data(RecordingTableModel::IconRole).value<QImage>().isNull());
    EXPECT_TRUE(model->index(1).data(RecordingTableModel::CurrentRole).toBool());
    EXPECT_FALSE(model->index(0).data(RecordingTableModel::CurrentRole).toBool());

    table.show();
    QApplication::processEvents();
    const QImage shot = table.viewport()->grab().toImage();
    EXPECT_TRUE(rowHighlighted(shot, table.visualRect(model->index(1))));
    EXPECT_FALSE(rowHighlighted(shot, table.visualRect(model->index(0))));

    table.reloadRows({}, -1);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(RecordingTableView, DoubleClickOpensTheRowAfterAPause)
{
    RecordingTableView table;
    table.resize(260, 200);
    table.reloadRows(kNames, 0);
    table.show();
    QApplication::processEvents();

    std::vector<qint64> clicked, opened;
    QElapsedTimer sincePause;
    qint64 pauseMs = -1;
    QObject::connect(&table, &RecordingTableView::rowDoubleClicked, [&](qint64 row) {
        clicked.push_back(row);
        sincePause.start();
    });
    QObject::connect(&table, &RecordingTableView::rowOpenRequested, [&](qint64 row) {
        opened.push_back(row);
        pauseMs = sincePause.elapsed();
    });

    doubleClick(table.viewport(), table.visualRect(table.recordingModel()->index(2)).center());
    // Falls within the pause begun by row 2's double-click, so it is dropped: row 1 turns up in
    // neither list.
    doubleClick(table.viewport(), table.visualRect(table.recordingModel()->index(1)).center());
    EXPECT_EQ(clicked, std::vector<qint64>{2});
    EXPECT_TRUE(opened.empty());
    TestSupport::waitUntil([&] { return !opened.empty(); });
    EXPECT_EQ(opened, std::vector<qint64>{2});
    EXPECT_GE(pauseMs, RecordingTableView::kDoubleClickPauseMs - 10);

    // Below the last row: no row, and the opening still follows.
    doubleClick(table.viewport(), QPoint(10, table.viewport()->height() - 2));
    TestSupport::waitUntil([&] { return opened.size() == 2; });
    EXPECT_EQ(clicked.back(), -1);
    EXPECT_EQ(opened.back(), -1);
}

TEST(DashcamAlert, WarningSheetWithPlainTextAndOneButton)
{
    QWidget window;
    window.show();
    bool closed = false;
    QMessageBox *alert = showDashcamAlertSheet(&window, "<b>msg</b>", [&] { closed = true; });
    EXPECT_EQ(alert->text(), "<b>msg</b>");
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->icon(), QMessageBox::Warning);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), dashcamText("ok"));
    // If the lookup merely returned its key, the comparison above would still hold with "ok" on
    // both sides; this line catches that.
    EXPECT_NE(dashcamText("ok"), "ok");
    alert->buttons().first()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return closed; }));
}
