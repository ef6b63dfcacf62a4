// The road of one recording through the main window: the card folder fills
// the recording table, a double click opens a recording, the kind buttons,
// the GPS items and the G-sensor cursor follow the open recording, and the
// last played position comes back after a restart.
#include "ControllerTestFixture.h"

#include "Dashcam/DashcamText.h"
#include "Dashcam/GPRMC.h"
#include "Dashcam/GSensorGraph.h"
#include "Dashcam/GpsDisplay.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"
#include "Dashcam/TDrawView.h"
#include "DashcamArea.h"
#include "Platform/ImageLoader.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "support/GeneratedCard.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The card of the recording reader's tests (GeneratedCard.h).
QString card()
{
    return TestSupport::shortCard.path();
}

// A pixmap's cache key is shared only by copies of the same pixmap, so this relies on
// loadNamedPixmap returning one cached pixmap per name. Equal pixels loaded a second time would
// not match.
bool showsImage(const QLabel *label, const QString &name)
{
    return label->pixmap().cacheKey() == loadNamedPixmap(name).cacheKey();
}

// Reads the speed back from the pictures: each label, hundreds first, is compared with the ten
// digit images. A label that shows none of them adds nothing, so the text is then shorter than
// three characters.
QString speedShown(const GpsDisplayItems &items)
{
    QString digits;
    for (const QLabel *label : {items.mImv100vel, items.mImv10vel, items.mImv1vel})
        for (QChar digit : QStringLiteral("0123456789"))
            if (showsImage(label, speedDigitImageName(digit)))
                digits += digit;
    return digits;
}

// The x of the graph cursor's purple line in graph points (y upward, so x is
// as drawn); none when no cursor is drawn.
std::optional<int> cursorX(TDrawView *view)
{
    const QImage image = view->grab().toImage();
    // The cursor is upright, so one row of pixels, 40 above the bottom, is enough to find it.
    const int y = image.height() - 40;
    std::optional<int> first, last;
    for (int x = 0; x < image.width(); ++x) {
        if (QColor(image.pixel(x, y)) == QColor(128, 0, 128)) {
            first = first.value_or(x);
            last = x;
        }
    }
    // The line is 2 points wide about its x.
    if (!first)
        return std::nullopt;
    // A line about x = 36 covers pixels 35 and 36, and (35 + 36 + 1) / 2 gives 36 back.
    return (*first + *last + 1) / 2;
}

class DashcamWindow : public ControllerTest {
protected:
    // An empty card path ends the set-up before any window work, and a fatal failure here keeps
    // the test body from running.
    void SetUp() override
    {
        ASSERT_FALSE(card().isEmpty());
        ControllerTest::SetUp();
        area = window.dashcamArea();
        // As a folder given on the command line arrives.
        ASSERT_TRUE(controller->application(QStringList{card()}));
    }

    RecordingTableModel *rows() const { return area->recordingTable()->recordingModel(); }

    // Finds the first row whose file name starts with the prefix, or -1. It counts the model's
    // rows but reads the names from the display playlist, so both must keep the same order.
    int rowOf(const QString &prefix) const
    {
        for (int row = 0; row < rows()->rowCount(); ++row)
            if (controller->displayPlaylist().itemAtIndex(row)->movieURL().fileName().startsWith(prefix))
                return row;
        return -1;
    }

    // Double-clicks the row in the window's table and waits for its
    // recording to play.
    void doubleClickRow(int row)
    {
        RecordingTableView *table = area->recordingTable();
        const QString path = controller->displayPlaylist().itemAtIndex(row)->movieURL().toLocalFile();
        // visualRect answers in viewport coordinates, so the event is sent to the viewport and not
        // to the table.
        const QPoint point = table->visualRect(rows()->index(row)).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, point, table->viewport()->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &click);
        // The rate is checked too, since the path alone may match before playback has begun. A
        // fatal assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(waitFor([&] { return openedPath() == path && controller->movie()->rate() != 0; }));
    }

    // Pauses first, so that playback cannot carry the time past the target while the seek is
    // awaited. The movie stays paused afterwards.
    void seekPausedTo(float time)
    {
        ASSERT_TRUE(controller->movie());
        if (controller->movie()->rate() != 0) {
            ASSERT_TRUE(pauseAndWait());
        }
        controller->gotoTime(time);
        ASSERT_TRUE(waitForTimeNear(time)) << currentTime();
        // The time notification of the landed seek reaches the controller.
        settle();
    }

    bool isCurrentRow(int row) const { return rows()->index(row).data(RecordingTableModel::CurrentRole).toBool(); }

    DashcamArea *area = nullptr;
};

}

TEST_F(DashcamWindow, TheFolderFillsTheTableAndADoubleClickOpensAndMarksTheRow)
{
    EXPECT_EQ(controller->playlist().count(), 6);
    ASSERT_EQ(rows()->rowCount(), 6);
    const int row = rowOf("inf");
    ASSERT_GE(row, 0);
    EXPECT_FALSE(isCurrentRow(row));
    doubleClickRow(row);
    EXPECT_TRUE(controller->isRunning());
    EXPECT_TRUE(isCurrentRow(row));
    // The row is drawn in the window with its highlight.
    RecordingTableView *table = area->recordingTable();
    const QRect rowRect = table->visualRect(rows()->index(row));
    // The grab below is of the whole window, so the point, 2 pixels inside the row's left edge, is
    // mapped from the viewport to the window.
    const QPoint inWindow = table->viewport()->mapTo(&window, QPoint(rowRect.left() + 2, rowRect.center().y()));
    const QColor drawn = window.grab().toImage().pixelColor(inWindow);
    EXPECT_TRUE(drawn.blue() > 150 && drawn.red() < 120) << drawn.name().toStdString();
    for (int other = 0; other < rows()->rowCount(); ++other) {
        if (other != row) {
            EXPECT_FALSE(isCurrentRow(other)) << other;
        }
    }
}

TEST_F(DashcamWindow, ThePlayingKindCannotBeTurnedOffUntilStop)
{
    QAbstractButton *normal = area->fileTypeNButton();
    EXPECT_TRUE(normal->isChecked());
    doubleClickRow(rowOf("inf"));

    normal->click();
    // The alert may come later than the click, so it is waited for first. The refused click must
    // leave both the filter and the button's checked state as they were.
    ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    EXPECT_TRUE(alerts.front().startsWith(dashcamText("msg_currently_playing_video_file")));
    EXPECT_TRUE(controller->dashcamSession().kindFilter().mIsFileTypeN);
    EXPECT_TRUE(normal->isChecked());
    EXPECT_EQ(rows()->rowCount(), 6);

    controller->closeMovie();
    normal->click();
    EXPECT_FALSE(controller->dashcamSession().kindFilter().mIsFileTypeN);
    EXPECT_FALSE(normal->isChecked());
    // The card holds two normal recordings, so 6 - 2 = 4 rows stay; the next button takes away two
    // more and leaves 2.
    EXPECT_EQ(rows()->rowCount(), 4);
    EXPECT_EQ(rowOf("inf"), -1);
    area->fileTypeEButton()->click();
    EXPECT_FALSE(area->fileTypeEButton()->isChecked());
    EXPECT_EQ(rows()->rowCount(), 2);
}

TEST_F(DashcamWindow, GpsItemsAndGraphCursorFollowThePlayTime)
{
    // The second normal recording has index entries, and so GPS records.
    int row = -1;
    // Without a break the last match wins, where rowOf would give the first.
    for (int candidate = 0; candidate < rows()->rowCount(); ++candidate)
        if (controller->displayPlaylist().itemAtIndex(candidate)->movieURL().fileName().startsWith("inf"))
            row = candidate;
    ASSERT_GE(row, 0);
    doubleClickRow(row);
    // References let the wait below see the records that arrive after the double click.
    const std::vector<GpsRecord> &gps = controller->dashcamSession().recordingData().gps;
    const std::vector<GSensorRecord> &gSensor = controller->dashcamSession().recordingData().gSensor;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !gps.empty() && !gSensor.empty(); }));
    ASSERT_EQ(gps.size(), 4u);
    const GpsDisplayItems &items = area->gpsDisplayItems();
    TDrawView *cursor = area->graphCursorView();

    seekPausedTo(1);
    EXPECT_TRUE(showsImage(items.mImvGpsSignal, "gps_off"));
    EXPECT_EQ(speedShown(items), "000");
    EXPECT_EQ(cursorX(cursor), gSensorCursorX(4, 1));

    seekPausedTo(3);
    CurrentGpsState expected;
    // The expected texts are derived from the record of second 3 itself, so the test does not
    // depend on the position and speed the card was generated with, as long as that record has a
    // fix.
    parsingGPRMC(gps[3].sentence, expected);
    ASSERT_EQ(expected.mCurrGPSSignal, "A");
    EXPECT_TRUE(showsImage(items.mImvGpsSignal, "gps_on"));
    const std::array<QChar, 3> digits = speedDigits(expected.mCurrVelocity, expected.mCurrGPSSignal, true);
    EXPECT_EQ(speedShown(items), QString(digits.data(), 3));
    const CoordinateFields latitude =
        coordinateFields(expected.mCurrLatitude, expected.mCurrLatiHemi, CoordinateAxis::Latitude);
    EXPECT_EQ(items.mTxfLatitude1->text(), latitude.degrees);
    EXPECT_EQ(items.mTxfLatitude2->text(), latitude.minutes);
    EXPECT_EQ(items.mTxfLatitude3->text(), latitude.seconds);
    EXPECT_EQ(items.mTxfLatiHemi->text(), latitude.hemisphere);
    const CoordinateFields longitude =
        coordinateFields(expected.mCurrLongitude, expected.mCurrLongHemi, CoordinateAxis::Longitude);
    EXPECT_EQ(items.mTxfLongitude3->text(), longitude.seconds);
    EXPECT_EQ(items.mTxfLongHemi->text(), longitude.hemisphere);
    EXPECT_EQ(cursorX(cursor), gSensorCursorX(4, 3));
    const GeoCoordinate pin = controller->gpsDashboard().mapPin()->coordinate();
    EXPECT_NEAR(pin.latitude,
                decimalDegreesText(expected.mCurrLatitude, expected.mCurrLatiHemi, CoordinateAxis::Latitude).toDouble(),
                1e-6);
}

TEST_F(DashcamWindow, TheEndOfARecordingOpensTheNextOneOfTheTable)
{
    // Only two rows remain with these kinds off, so row 1 is the one that must follow row 0.
    area->fileTypeEButton()->click();
    area->fileTypePButton()->click();
    ASSERT_EQ(rows()->rowCount(), 2);
    doubleClickRow(0);
    const QString second = controller->displayPlaylist().itemAtIndex(1)->movieURL().toLocalFile();
    // Starting from second 3 leaves only the tail of the recording to play before its end.
    seekPausedTo(3);
    controller->play();
    ASSERT_TRUE(waitFor([&] { return openedPath() == second; }));
    EXPECT_TRUE(isCurrentRow(1));
}

TEST_F(DashcamWindow, TheLastPlayedRecordingReopensPausedNearItsTime)
{
    UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
    const int row = rowOf("evt");
    ASSERT_GE(row, 0);
    doubleClickRow(row);
    const QString path = openedPath();
    seekPausedTo(2);
    // The first controller is told of the end and destroyed before the second one starts, so the
    // second can know the recording and its time only from what was stored.
    controller->applicationWillTerminate();
    controller.reset();

    // Declared before the controller that uses it, so that it is destroyed after it.
    MainWindow restarted;
    AppController again;
    again.setMainWindow(&restarted);
    again.awakeFromNib();
    again.applicationWillFinishLaunching();
    restarted.show();
    again.applicationDidFinishLaunching();
    ASSERT_TRUE(waitFor([&] { return again.movie() && again.movie()->url().toLocalFile() == path; }));
    EXPECT_EQ(again.movie()->rate(), 0);
    // The seek may land after the recording has opened, so the time is waited for, within half a
    // second. The rate is checked before and after to catch playback starting in between.
    ASSERT_TRUE(waitFor([&] { return std::abs(again.movie()->currentTime() - 2) < 0.5f; }))
        << again.movie()->currentTime() << " " << again.lastPlayedMovieTime();
    EXPECT_EQ(again.movie()->rate(), 0);
    // No folder is passed to the second controller, so these six rows come from what was kept of
    // the first run.
    EXPECT_EQ(restarted.dashcamArea()->recordingTable()->recordingModel()->rowCount(), 6);
}
