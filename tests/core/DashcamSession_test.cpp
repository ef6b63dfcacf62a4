// The dashcam session's rules, without a window: the recording table's kind
// filters, the recording's data and its length, the GPS state of the play
// second and the speed unit, the G-sensor graph's curves and cursor, the
// camera, the mirrorings and the list or map area.
#include "Dashcam/DashcamSession.h"

#include "Dashcam/GSensorGraph.h"
#include "Dashcam/PictureColorControl.h"
#include "Platform/SystemLog.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The click tests treat this name as kind N. It has five parts between underscores, as do the
// other names the table lists.
const QString kNormal = "inf0_A_B_C_D.avi";
// A fix with every field the state takes: signal A, latitude 4807.038 N, longitude 01131.000 E and
// speed 022.4. The sentence below it has signal V and empty position and speed fields.
const QString kMunichFix = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const QString kNoFix = "$GPRMC,123520,V,,,,,,,230394,,*7B";

// Flattens the state to a list, so one comparison covers all six fields. The order must match the
// two expected lists below: signal, latitude and hemisphere, longitude and hemisphere, speed.
QStringList texts(const CurrentGpsState &s)
{
    return {s.mCurrGPSSignal, s.mCurrLatitude, s.mCurrLatiHemi, s.mCurrLongitude, s.mCurrLongHemi, s.mCurrVelocity};
}

// The state before any record and after a reset. Its speed is the text -99 and not an empty one,
// which tells it apart from a parsed sentence whose speed field is empty.
const QStringList kWithoutData = {"V", "", "", "", "", "-99"};
const QStringList kMunich = {"A", "4807.038", "N", "01131.000", "E", "022.4"};

// A recording of one GPS record per sentence.
RecordingData gpsRecording(const QStringList &sentences)
{
    RecordingData data;
    for (const QString &sentence : sentences)
        data.gps.push_back(GpsRecord{"03st", 0, 75, sentence});
    return data;
}

// The outcome of one click together with the log lines written during it, so a test can check both
// the result and the order of the messages.
struct LoggedClick {
    KindFilterChange change;
    QStringList lines;
};

LoggedClick click(DashcamSession &session, const QString &kind, bool playlistEmpty, bool running,
                  const std::optional<QString> &current)
{
    QStringList lines;
    // The sink holds a reference to the local list, so it has to be removed before this function
    // returns. A later log line would otherwise write to a list that no longer exists.
    setLogSink([&](const QString &line) { lines << line; });
    const KindFilterChange change = session.touchBtnFileType(kind, playlistEmpty, running, current);
    setLogSink({});
    return {change, lines};
}

}

// An empty playlist makes the click do nothing. Otherwise the click is refused only if a movie is
// running and its name is of the clicked kind. A stopped movie, a missing name or a name without a
// kind lets the filter toggle.
TEST(DashcamSession, ThePlayingKindCannotBeHidden)
{
    struct Case {
        bool playlistEmpty;
        bool running;
        std::optional<QString> current;
        const char *kind;
        KindFilterChange change;
    };
    const Case cases[] = {
        {true, false, std::nullopt, "N", KindFilterChange::Unchanged},
        {true, true, kNormal, "N", KindFilterChange::Unchanged},
        {false, true, kNormal, "N", KindFilterChange::Refused},
        {false, true, kNormal, "E", KindFilterChange::Toggled},
        {false, false, kNormal, "N", KindFilterChange::Toggled},
        {false, true, std::nullopt, "P", KindFilterChange::Toggled},
        {false, true, QString("movie.avi"), "P", KindFilterChange::Toggled},
    };
    for (const Case &c : cases) {
        DashcamSession session;
        const LoggedClick done = click(session, c.kind, c.playlistEmpty, c.running, c.current);
        EXPECT_EQ(done.change, c.change) << c.kind;
        // A new session lists every kind tested here, so one click hides the kind exactly when it
        // reports Toggled.
        EXPECT_EQ(session.kindFilter().listsKind(c.kind), c.change != KindFilterChange::Toggled) << c.kind;
        ASSERT_FALSE(done.lines.isEmpty());
        // The click message is looked for at the end because working out the kind of movie.avi
        // logs a line of its own first.
        EXPECT_EQ(done.lines.last(), QStringLiteral("touchBtnFileType%1..").arg(c.kind));
    }
    DashcamSession session;
    // The current name is of the clicked kind, but nothing is running, so both clicks count and
    // the second undoes the first.
    click(session, "E", false, false, QString("evt0_A_B_C_D.avi"));
    click(session, "E", false, false, QString("evt0_A_B_C_D.avi"));
    EXPECT_TRUE(session.kindFilter().mIsFileTypeE);
}

TEST(DashcamSession, TheKindOfAKindlessCurrentNameIsLoggedBeforeTheClick)
{
    DashcamSession session;
    const LoggedClick done = click(session, "N", false, true, QString("movie.avi"));
    // Exactly two lines are expected: the complaint that the name has too few parts, then the
    // click itself. Swapping the two steps in the session would show up here.
    ASSERT_EQ(done.lines.size(), 2);
    EXPECT_TRUE(done.lines[0].startsWith("Exception: movie.avi has 1 of the ")) << qPrintable(done.lines[0]);
    EXPECT_EQ(done.lines[1], "touchBtnFileTypeN..");
}

TEST(DashcamSession, TheTableListsTheKindsTheClicksLeave)
{
    const QStringList names = {kNormal, "evt1_A_B_C.avi", "man0_A_B_C_D.avi", "xyz_A_B_C_D.avi",
                               "evt0_A_B_C_D.avi"};
    DashcamSession session;
    // Rows are indices into the given names, in their order. Row 1 is missing although no kind is
    // hidden: evt1_A_B_C.avi has four parts where the others have five.
    EXPECT_EQ(session.displayPlaylistRows(names), (std::vector<qsizetype>{0, 2, 3, 4}));
    click(session, "E", false, false, std::nullopt);
    // Hiding E removes the man0 row as well as the evt0 row, so both prefixes count as kind E.
    EXPECT_EQ(session.displayPlaylistRows(names), (std::vector<qsizetype>{0, 3}));
    click(session, "N", false, false, std::nullopt);
    click(session, "P", false, false, std::nullopt);
    EXPECT_TRUE(session.displayPlaylistRows(names).empty());
    click(session, "E", false, false, std::nullopt);
    // With N and P still hidden, showing E again brings back just those two rows. Each click
    // changes its own kind and leaves the others.
    EXPECT_EQ(session.displayPlaylistRows(names), (std::vector<qsizetype>{2, 4}));
}

TEST(DashcamSession, TheRecordingsDataAndLengthGoWithItsMovie)
{
    DashcamSession session;
    EXPECT_EQ(session.frameWithTotalTime(), 0);
    RecordingData data;
    data.idx00dc.resize(60);
    data.gps.resize(2);
    data.gSensor.resize(3);
    // Set apart from the sample counts on purpose. The session must report this stored length of
    // 2, not the 3 G-sensor samples or the 60 index entries.
    data.mFrameWithTotalTime = 2;
    session.setRecordingData(data);
    EXPECT_EQ(session.frameWithTotalTime(), 2);
    EXPECT_EQ(session.recordingData().idx00dc.size(), 60u);
    EXPECT_EQ(session.recordingData().gps.size(), 2u);
    session.clearRecordingData();
    EXPECT_EQ(session.frameWithTotalTime(), 0);
    EXPECT_TRUE(session.recordingData().idx00dc.empty());
    EXPECT_TRUE(session.recordingData().gps.empty());
    EXPECT_TRUE(session.recordingData().gSensor.empty());
}

// The time is cut to whole seconds and used as a record index: 0.99 reads record 0, 1.0 reads
// record 1 and 2.999 reads record 2. The return value tells whether there was such a record.
TEST(DashcamSession, PlayTimeTakesTheRecordOfItsWholeSecond)
{
    DashcamSession session;
    EXPECT_EQ(texts(session.gpsState()), kWithoutData);
    // With no records the call returns false and must leave the state alone, which the next line
    // checks.
    EXPECT_FALSE(session.checkCurrTimeAction(0.5)) << "no recording, no record";
    EXPECT_EQ(texts(session.gpsState()), kWithoutData);

    const QString moving = "$GPRMC,123521,A,4807.038,N,01131.000,E,030.0,084.4,230394,003.1,W*6A";
    session.setRecordingData(gpsRecording({kNoFix, kMunichFix, moving}));
    EXPECT_TRUE(session.checkCurrTimeAction(0.99));
    EXPECT_EQ(session.gpsState().mCurrGPSSignal, "V");
    EXPECT_TRUE(session.checkCurrTimeAction(1.0));
    EXPECT_EQ(texts(session.gpsState()), kMunich);
    EXPECT_TRUE(session.checkCurrTimeAction(2.999));
    EXPECT_EQ(session.gpsState().mCurrVelocity, "030.0");
    // Past the last record, and before the first, the state stays.
    for (double time : {3.0, 60.0, -1.0}) {
        EXPECT_FALSE(session.checkCurrTimeAction(time)) << time;
        EXPECT_EQ(session.gpsState().mCurrVelocity, "030.0") << time;
    }
    // A sentence of four fields keeps the rest of the state.
    session.setRecordingData(gpsRecording({"$GPRMC,123522,V,4900.000"}));
    EXPECT_TRUE(session.checkCurrTimeAction(0));
    // Signal and latitude come from the short sentence. The hemisphere, longitude and speed are
    // left over from the record read before it, so parsing writes the fields it finds and does not
    // clear the others.
    EXPECT_EQ(texts(session.gpsState()), (QStringList{"V", "4900.000", "N", "01131.000", "E", "030.0"}));
    // A closed recording leaves no records, and the state as it was until
    // the GPS data is reset.
    session.clearRecordingData();
    EXPECT_FALSE(session.checkCurrTimeAction(0));
    EXPECT_EQ(session.gpsState().mCurrLatitude, "4900.000");
    // Closing the recording and resetting the GPS data are separate steps. A caller that wants an
    // empty dashboard needs both.
    session.initGPSData();
    EXPECT_EQ(texts(session.gpsState()), kWithoutData);
}

// refreshGPSUIItem compares the position text with the one it last reported, so calling it also
// uses up the change. The calls must therefore run in this order on one session.
TEST(DashcamSession, TheMapMovesOnlyWhenThePositionTextChanges)
{
    DashcamSession session;
    EXPECT_FALSE(session.refreshGPSUIItem().mapMoves) << "no position yet";
    const QString faster = "$GPRMC,123520,A,4807.038,N,01131.000,E,030.0,084.4,230394,003.1,W*6A";
    const QString north = "$GPRMC,123521,A,4807.100,N,01131.000,E,030.0,084.4,230394,003.1,W*6A";
    const QString east = "$GPRMC,123522,A,4807.100,N,01131.100,E,030.0,084.4,230394,003.1,W*6A";
    session.setRecordingData(gpsRecording({kMunichFix, faster, north, east}));
    struct Step {
        double time;
        bool moves;
    };
    // Second 0 is shown twice and moves the map only once. Second 1 changes nothing but the speed,
    // so the map stays. Second 2 changes the latitude alone and second 3 the longitude alone, and
    // either is enough.
    for (const Step &step : {Step{0, true}, Step{0, false}, Step{1, false}, Step{2, true}, Step{3, true}}) {
        ASSERT_TRUE(session.checkCurrTimeAction(step.time));
        const GpsDashboardState shown = session.refreshGPSUIItem();
        EXPECT_EQ(shown.mapMoves, step.moves) << step.time;
        EXPECT_EQ(texts(shown.gps), texts(session.gpsState())) << step.time;
    }
    // Without data the map keeps its pin; the same fix after it moves again.
    session.initGPSData();
    EXPECT_FALSE(session.refreshGPSUIItem().mapMoves);
    ASSERT_TRUE(session.checkCurrTimeAction(3));
    // The position is the same as before the reset. It counts as a move because the reset made the
    // session forget what it had shown.
    EXPECT_TRUE(session.refreshGPSUIItem().mapMoves);
    // A fix that loses its position moves the map (off its pin).
    session.setRecordingData(gpsRecording({kNoFix}));
    ASSERT_TRUE(session.checkCurrTimeAction(0));
    // Unlike the reset above, this empty position comes from a record that was read, and it counts
    // as a change from the last fix.
    EXPECT_TRUE(session.refreshGPSUIItem().mapMoves);
}

TEST(DashcamSession, TheSpeedUnitTogglesAndTheDashboardStateCarriesIt)
{
    DashcamSession session;
    // Kilometres are the starting unit. The dashboard state has its own copy of the flag, so both
    // are checked after each of the first steps.
    EXPECT_TRUE(session.isKmMode());
    EXPECT_TRUE(session.refreshGPSUIItem().isKmMode);
    session.touchBtnVelocity();
    EXPECT_FALSE(session.isKmMode());
    EXPECT_FALSE(session.refreshGPSUIItem().isKmMode);
    // The unit outlives the recording and its GPS data.
    session.setRecordingData(gpsRecording({kMunichFix}));
    session.clearRecordingData();
    session.initGPSData();
    EXPECT_FALSE(session.isKmMode());
    session.touchBtnVelocity();
    EXPECT_TRUE(session.isKmMode());
}

TEST(DashcamSession, TheGraphGetsEachAxisOfTheSamplesInOrder)
{
    DashcamSession session;
    const GSensorCurves none = session.gSensorCurves();
    EXPECT_TRUE(none.x.empty() && none.y.empty() && none.z.empty());
    RecordingData data;
    // Each sample holds x, y and z after its tag. The curves are the columns of this table: the
    // first sample puts 0.5 first in x, -1 first in y and 2 first in z.
    data.gSensor = {{"04st", 0.5f, -1, 2}, {"04st", -0.25f, 0, 1.5f}, {"04st", 0, 3, -2}};
    session.setRecordingData(data);
    const GSensorCurves curves = session.gSensorCurves();
    EXPECT_EQ(curves.x, (std::vector<float>{0.5f, -0.25f, 0}));
    EXPECT_EQ(curves.y, (std::vector<float>{-1, 0, 3}));
    EXPECT_EQ(curves.z, (std::vector<float>{2, 1.5f, -2}));
    session.clearRecordingData();
    EXPECT_TRUE(session.gSensorCurves().x.empty());
}

TEST(DashcamSession, TheCursorStandsAtTheWholeSecondOnlyWithCurves)
{
    DashcamSession session;
    struct Case {
        double duration;
        double time;
        int32_t total;
        int32_t currTime;
    };
    // Without samples the length is 0: no cursor.
    for (const Case &c : {Case{60.9, 12.7, 0, 12}, Case{0, 0, 0, 0}}) {
        const GSensorCursor cursor = session.gSensorCursor(c.duration, c.time);
        EXPECT_EQ(cursor.total, c.total) << c.duration;
        EXPECT_EQ(cursor.currTime, c.currTime) << c.time;
        EXPECT_EQ(gSensorCursorX(cursor.total, cursor.currTime), std::nullopt);
    }
    RecordingData data;
    // Having samples is what matters, not how many: the totals below follow the duration and not
    // the 4.
    data.gSensor.resize(4);
    session.setRecordingData(data);
    // Both times drop their fraction. A duration that is not a number becomes 0, and one too large
    // for the type becomes its maximum.
    const Case cases[] = {{60.9, 12.7, 60, 12}, {4, 3.99, 4, 3}, {std::nan(""), 2.5, 0, 2}, {1e12, 1, INT32_MAX, 1}};
    for (const Case &c : cases) {
        const GSensorCursor cursor = session.gSensorCursor(c.duration, c.time);
        EXPECT_EQ(cursor.total, c.total) << c.duration;
        EXPECT_EQ(cursor.currTime, c.currTime) << c.time;
    }
    // 200 points over 60 seconds give 3 whole points a second, so second 12 stands at 36.
    EXPECT_EQ(gSensorCursorX(session.gSensorCursor(60, 12).total, session.gSensorCursor(60, 12).currTime), 36);
}

// The session first checks whether the wanted camera is already on. Only if it is not does canShow
// decide, so asking for the front camera while it is on gives Shown even when canShow is false.
TEST(DashcamSession, ACameraIsChosenOnceAndOnlyWhenItCanShow)
{
    using Choice = DashcamSession::CameraChoice;
    struct Case {
        bool front;
        bool canShow;
        Choice choice;
        bool frontAfter;
    };
    // From the front camera, as a recording opens.
    const Case cases[] = {{true, true, Choice::Shown, true},     {true, false, Choice::Shown, true},
                          {false, false, Choice::Unavailable, true}, {false, true, Choice::Chosen, false}};
    for (const Case &c : cases) {
        DashcamSession session;
        EXPECT_EQ(session.touchBtnCamera(c.front, c.canShow), c.choice) << c.front << c.canShow;
        EXPECT_EQ(session.is1ChMode(), c.frontAfter) << c.front << c.canShow;
        // The front camera is track 0 and the other one track 1. The track follows the mode flag,
        // so a refused choice keeps the old track.
        EXPECT_EQ(session.cameraTrack(), c.frontAfter ? 0 : 1);
    }
    DashcamSession session;
    EXPECT_EQ(session.touchBtnCamera(false, true), Choice::Chosen);
    EXPECT_EQ(session.touchBtnCamera(false, true), Choice::Shown) << "a second click changes nothing";
    // The front camera can be refused like the other one. The session then stays on track 1.
    EXPECT_EQ(session.touchBtnCamera(true, false), Choice::Unavailable);
    EXPECT_EQ(session.cameraTrack(), 1);
    session.resetVideoModeData();
    EXPECT_TRUE(session.is1ChMode());
    // The setter takes no canShow and changes the mode directly, unlike the button.
    session.set1ChMode(false);
    EXPECT_EQ(session.cameraTrack(), 1);
}

// The return value is the flag as it was before the click, while the getters show it afterwards.
// Clicking one axis sets its flag and clears the other, and clicking the active axis again leaves
// both clear.
TEST(DashcamSession, OneMirroringAtATimeAndASecondClickRestores)
{
    using Axis = DashcamSession::FlipAxis;
    DashcamSession session;
    EXPECT_FALSE(session.isRightLeftTurn());
    EXPECT_FALSE(session.isTopBottomTurn());
    // The view gets the flag before the click: false mirrors, true restores.
    EXPECT_FALSE(session.touchBtnTurn(Axis::TopBottom));
    EXPECT_TRUE(session.isTopBottomTurn());
    EXPECT_FALSE(session.touchBtnTurn(Axis::RightLeft));
    EXPECT_TRUE(session.isRightLeftTurn());
    EXPECT_FALSE(session.isTopBottomTurn()) << "the new mirroring replaces the old";
    EXPECT_TRUE(session.touchBtnTurn(Axis::RightLeft));
    EXPECT_FALSE(session.isRightLeftTurn());
    EXPECT_FALSE(session.isTopBottomTurn());
    // The flags outlive the recording.
    session.touchBtnTurn(Axis::RightLeft);
    session.clearRecordingData();
    session.resetVideoModeData();
    EXPECT_TRUE(session.isRightLeftTurn());
    // Puts the flags in place through the setters, so that the next click finds the top-bottom
    // mirroring active and reports true to restore the picture.
    session.setTopBottomTurn(true);
    session.setRightLeftTurn(false);
    EXPECT_TRUE(session.touchBtnTurn(Axis::TopBottom));
    EXPECT_FALSE(session.isTopBottomTurn());
}

// Brightness rests at 0 because it is added. Contrast and saturation rest at 1 because they are
// factors.
TEST(DashcamSession, EachColourSliderKeepsItsOwnValueUntilTheReset)
{
    DashcamSession session;
    EXPECT_EQ(session.colorValue(BrightnessTag), 0);
    EXPECT_EQ(session.colorValue(ContrastTag), 1);
    EXPECT_EQ(session.colorValue(SaturationTag), 1);
    // Three different values, so a slider that wrote into another's place would be noticed. All
    // are exact in binary, which lets the checks compare for equality.
    session.setColorValue(BrightnessTag, 0.25);
    session.setColorValue(ContrastTag, 1.5);
    session.setColorValue(SaturationTag, 0.5);
    EXPECT_EQ(session.colorValue(BrightnessTag), 0.25);
    EXPECT_EQ(session.colorValue(ContrastTag), 1.5);
    EXPECT_EQ(session.colorValue(SaturationTag), 0.5);
    session.resetColorValues();
    EXPECT_EQ(session.colorValue(BrightnessTag), 0);
    EXPECT_EQ(session.colorValue(ContrastTag), 1);
    EXPECT_EQ(session.colorValue(SaturationTag), 1);
}
