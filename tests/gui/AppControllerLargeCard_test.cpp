// Opening card folders of many recordings: listed on the worker thread while
// the recording table shows its busy indicator, then the rows a small card of
// the same names gives.
#include "ControllerTestFixture.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"
#include "DashcamArea.h"
#include "support/RecordingNames.h"

#include <QProgressBar>

namespace {

// Each row as its label and kind.
QStringList rows(const RecordingTableModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        rows << index.data(RecordingTableModel::LabelRole).toString() + "|" +
                    index.data(RecordingTableModel::KindRole).toString();
    }
    return rows;
}

}

TEST_F(ControllerTest, ALargeCardIsListedOnTheWorkerAndFillsTheTableAsASmallOneDoes)
{
    QTemporaryDir root;
    const QStringList names = TestSupport::recordingNames(2000);
    const QString large = root.filePath("large");
    ASSERT_TRUE(TestSupport::makeEmptyFiles(large, names));
    RecordingTableView *table = window.dashcamArea()->recordingTable();

    ASSERT_TRUE(controller->openFiles({large}, Playlist::InsertFileAlone));
    // The call came back before the listing was done: the window answers
    // while the table shows that it is being filled.
    EXPECT_TRUE(controller->isListingFolder());
    EXPECT_TRUE(table->isBusy());
    EXPECT_TRUE(table->busyIndicator()->isVisible());
    EXPECT_EQ(controller->playlist().count(), 0);
    ASSERT_TRUE(waitFor([&] { return !controller->isListingFolder(); }, 30000));
    EXPECT_FALSE(table->isBusy());
    EXPECT_EQ(controller->playlist().count(), 2000);
    EXPECT_EQ(controller->displayPlaylist().count(), 2000);
    EXPECT_EQ(controller->currentPlayFileCnt(), 0);
    EXPECT_EQ(table->recordingModel()->currentRow(), -1) << "no row is marked while nothing plays";
    const QStringList largeRows = rows(*table->recordingModel());
    ASSERT_EQ(largeRows.size(), 2000);

    // Every tenth name in a small folder, opened in place.
    QStringList fewNames;
    for (qsizetype i = 0; i < names.size(); i += 10)
        fewNames << names[i];
    const QString small = root.filePath("small");
    ASSERT_TRUE(TestSupport::makeEmptyFiles(small, fewNames));
    ASSERT_TRUE(controller->openFiles({small}, Playlist::InsertFileAlone));
    EXPECT_FALSE(controller->isListingFolder());
    EXPECT_FALSE(table->isBusy());
    const QStringList smallRows = rows(*table->recordingModel());
    ASSERT_EQ(smallRows.size(), fewNames.size());
    EXPECT_EQ(table->recordingModel()->currentRow(), -1);

    // The large card's rows of those names, in its order, are the small
    // card's rows.
    QStringList sameNames;
    for (const QString &row : largeRows) {
        const QString label = row.section(u'|', 0, 0);
        if (fewNames.contains(label.section(QStringLiteral("   "), 1) + ".avi"))
            sameNames << row;
    }
    EXPECT_EQ(sameNames, smallRows);
}

TEST_F(ControllerTest, OpeningAnotherCardWhileOneIsListedKeepsOnlyTheNewOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(TestSupport::makeEmptyFiles(root.filePath("first"), TestSupport::recordingNames(2000)));
    ASSERT_TRUE(TestSupport::makeEmptyFiles(root.filePath("second"), TestSupport::recordingNames(400)));
    ASSERT_TRUE(controller->openFiles({root.filePath("first")}, Playlist::InsertFileAlone));
    ASSERT_TRUE(controller->openFiles({root.filePath("second")}, Playlist::InsertFileAlone));
    ASSERT_TRUE(waitFor([&] { return !controller->isListingFolder(); }, 30000));
    EXPECT_EQ(controller->playlist().count(), 400);
    EXPECT_EQ(window.dashcamArea()->recordingTable()->recordingModel()->rowCount(), 400);
    for (int i = 0; i < controller->playlist().count(); ++i)
        ASSERT_TRUE(controller->playlist().itemAtIndex(i)->movieURL().toLocalFile().startsWith(root.filePath("second")));

    // A card with no movie files is listed too, and says so.
    QStringList notes;
    for (int i = 0; i < 500; ++i)
        notes << QStringLiteral("note%1.txt").arg(i);
    ASSERT_TRUE(TestSupport::makeEmptyFiles(root.filePath("notes"), notes));
    EXPECT_FALSE(controller->openFiles({root.filePath("notes")}, Playlist::InsertFileAlone));
    ASSERT_TRUE(waitFor([&] { return !controller->isListingFolder(); }, 30000));
    EXPECT_EQ(controller->playlist().count(), 0);
}
