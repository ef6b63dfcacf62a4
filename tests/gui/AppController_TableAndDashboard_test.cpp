// The recording table's marks and the dashboard as a recording opens,
// fails to open and closes.
#include "ControllerTestFixture.h"

#include "Dashcam/TDrawView.h"
#include "Interface/TRTableCellView.h"
#include "support/GeneratedCard.h"
#include "support/ViewFixtures.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>

namespace {

// Enough recordings that the table scrolls; every one has G-sensor data.
const TestSupport::CardFixture tableCardFixture("card-table", {"--per-kind", "6", "--seconds", "3"});

// Each test that uses the card asserts first that this path is not empty, so a card that could not
// be made stops the test there and not at some later check.
QString tableCard()
{
    return tableCardFixture.path();
}

// Grabs what the view paints and looks at the pixels, so the tests judge the drawn result and not
// the data behind it.
bool showsAnything(TDrawView *view)
{
    return TestSupport::showsAnything(view->grab().toImage());
}

}

TEST_F(ControllerTest, ClosingARecordingClearsItsDataFromTheDashboard)
{
    ASSERT_FALSE(tableCard().isEmpty());
    ASSERT_TRUE(controller->openFiles({tableCard()}));
    ASSERT_TRUE(doubleClickRow(0));
    // The GPS state turns to "A" only some time after the double click, hence the wait of up to 15
    // seconds.
    ASSERT_TRUE(waitFor([&] { return controller->dashcamSession().gpsState().mCurrGPSSignal == "A"; }, 15000));
    TDrawView *graph = window.dashcamArea()->graphView();
    TDrawView *cursor = window.dashcamArea()->graphCursorView();
    // Both views must show something before the close; otherwise the checks for empty views below
    // would prove nothing.
    ASSERT_TRUE(waitFor([&] { return showsAnything(cursor); }));
    EXPECT_TRUE(showsAnything(graph));

    controller->closeMovie();
    EXPECT_TRUE(controller->dashcamSession().recordingData().gps.empty());
    EXPECT_TRUE(controller->dashcamSession().recordingData().gSensor.empty());
    // No wait stands between the close and these checks: closeMovie() has to reset the state
    // before it returns. The reset values are the texts "V" and "-99", not empty strings.
    EXPECT_EQ(controller->dashcamSession().gpsState().mCurrGPSSignal, "V");
    EXPECT_EQ(controller->dashcamSession().gpsState().mCurrVelocity, "-99");
    EXPECT_FALSE(showsAnything(graph));
    EXPECT_FALSE(showsAnything(cursor)) << "no lone cursor line";
}

TEST_F(ControllerTest, TheTableMarksThePlayingRowOnlyAndScrollsToIt)
{
    ASSERT_FALSE(tableCard().isEmpty());
    ASSERT_TRUE(controller->openFiles({tableCard()}));
    RecordingTableModel *model = table()->recordingModel();
    // The count follows from the card's "--per-kind 6"; changing that argument changes this
    // number.
    ASSERT_EQ(model->rowCount(), 18);
    EXPECT_EQ(model->currentRow(), -1) << "nothing plays";
    // A list of a few rows' height, whatever the window's layout gives it.
    table()->resize(table()->width(), 5 * TRTableCellView::kRowHeight);

    const int last = model->rowCount() - 1;
    ASSERT_TRUE(doubleClickRow(last));
    ASSERT_TRUE(waitFor([&] { return controller->movie() != nullptr; }));
    EXPECT_EQ(model->currentRow(), last);
    // A row counts as shown only when its whole rectangle lies inside the viewport; a row cut off
    // at an edge does not.
    const auto shown = [&](int row) {
        return table()->viewport()->rect().contains(table()->visualRect(model->index(row)));
    };
    // The playing row comes into view wherever the list was scrolled.
    table()->scrollToTop();
    // With five rows of height and the list at its top, row 16 is out of view, so the check after
    // the step back can pass only if the table scrolled.
    ASSERT_FALSE(shown(last - 1));
    controller->openPrevPlaylistItem();
    ASSERT_NE(controller->movie(), nullptr);
    EXPECT_EQ(model->currentRow(), last - 1);
    EXPECT_TRUE(shown(last - 1));
    // Puts row 0 out of view before the wrap. From row 16 the first step goes to 17, the last row,
    // and the second to 0.
    table()->scrollToBottom();
    controller->openNextPlaylistItem();
    controller->openNextPlaylistItem();
    EXPECT_EQ(model->currentRow(), 0) << "the next after the last is the first";
    EXPECT_TRUE(shown(0));

    controller->closeMovie();
    EXPECT_EQ(model->currentRow(), -1) << "nothing plays after a close";
}

TEST_F(ControllerTest, TheMarkFollowsARecordingThatFailsToOpenAtTheEndOfThePreviousOne)
{
    QTemporaryDir folder;
    const QString first = clip("markfirst", 1);
    const QString good = folder.filePath(QFileInfo(first).fileName());
    ASSERT_TRUE(QFile::copy(first, good));
    const QString broken = folder.filePath("inf0_markzbroken_083000_0001_key.avi");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 equal bytes hold no container header, so the file exists under a recording's name but
    // cannot be opened.
    file.write(QByteArray(4096, 'x'));
    file.close();
    setDisplayPlaylist({good, broken});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    RecordingTableModel *model = table()->recordingModel();
    EXPECT_EQ(model->currentRow(), 0);
    // The first one plays to its end, the next one cannot open.
    ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); }, 20000));
    // The mark stays on the row that failed, unlike after closeMovie(), which sets it to -1. The
    // table's current index moves along with it.
    EXPECT_EQ(model->currentRow(), 1);
    EXPECT_EQ(table()->currentIndex().row(), 1);
    // Both engines tried it: the alert gives the last one's words, the system player's.
    EXPECT_TRUE(alerts.first().startsWith("Cannot open file|")) << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().endsWith("\n\n" + broken)) << alerts.first().toStdString();
}

TEST_F(ControllerTest, TheNameColumnFitsTheRecordersNames)
{
    ASSERT_FALSE(tableCard().isEmpty());
    ASSERT_TRUE(controller->openFiles({tableCard()}));
    // Lets pending layout and resize events run, since the widths read below depend on them.
    QApplication::processEvents();
    RecordingTableView *view = table();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    // A lower bound on the font size, so that the labels cannot pass the width check merely by
    // being tiny.
    EXPECT_GE(view->labelFont().pointSizeF(), 6.0);
    const QFontMetrics metrics(view->labelFont());
    const int labelWidth = TRTableCellView::labelWidthForRowWidth(view->viewport()->width());
    for (int row = 0; row < view->recordingModel()->rowCount(); ++row) {
        const QModelIndex index = view->recordingModel()->index(row);
        EXPECT_LE(view->visualRect(index).width(), view->viewport()->width());
        const QString label = index.data(RecordingTableModel::LabelRole).toString();
        EXPECT_LE(metrics.horizontalAdvance(label), labelWidth) << label.toStdString();
    }
}
