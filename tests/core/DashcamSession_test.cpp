// The dashcam session's rules, without a window: the recording table's kind
// filters, the recording's data and its length.
#include "Dashcam/DashcamSession.h"

#include "Platform/SystemLog.h"

#include <gtest/gtest.h>

namespace {

const QString kNormal = "inf0_A_B_C_D.avi";

struct LoggedClick {
    KindFilterChange change;
    QStringList lines;
};

LoggedClick click(DashcamSession &session, const QString &kind, bool playlistEmpty, bool running,
                  const std::optional<QString> &current)
{
    QStringList lines;
    setLogSink([&](const QString &line) { lines << line; });
    const KindFilterChange change = session.touchBtnFileType(kind, playlistEmpty, running, current);
    setLogSink({});
    return {change, lines};
}

}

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
        EXPECT_EQ(session.kindFilter().listsKind(c.kind), c.change != KindFilterChange::Toggled) << c.kind;
        ASSERT_FALSE(done.lines.isEmpty());
        EXPECT_EQ(done.lines.last(), QStringLiteral("touchBtnFileType%1..").arg(c.kind));
    }
    DashcamSession session;
    click(session, "E", false, false, QString("evt0_A_B_C_D.avi"));
    click(session, "E", false, false, QString("evt0_A_B_C_D.avi"));
    EXPECT_TRUE(session.kindFilter().mIsFileTypeE);
}

TEST(DashcamSession, TheKindOfAKindlessCurrentNameIsLoggedBeforeTheClick)
{
    DashcamSession session;
    const LoggedClick done = click(session, "N", false, true, QString("movie.avi"));
    ASSERT_EQ(done.lines.size(), 2);
    EXPECT_TRUE(done.lines[0].startsWith("Exception: movie.avi has 1 of the ")) << qPrintable(done.lines[0]);
    EXPECT_EQ(done.lines[1], "touchBtnFileTypeN..");
}

TEST(DashcamSession, TheTableListsTheKindsTheClicksLeave)
{
    const QStringList names = {kNormal, "evt1_A_B_C.avi", "man0_A_B_C_D.avi", "xyz_A_B_C_D.avi",
                               "evt0_A_B_C_D.avi"};
    DashcamSession session;
    EXPECT_EQ(session.displayPlaylistRows(names), (std::vector<qsizetype>{0, 2, 3, 4}));
    click(session, "E", false, false, std::nullopt);
    EXPECT_EQ(session.displayPlaylistRows(names), (std::vector<qsizetype>{0, 3}));
    click(session, "N", false, false, std::nullopt);
    click(session, "P", false, false, std::nullopt);
    EXPECT_TRUE(session.displayPlaylistRows(names).empty());
    click(session, "E", false, false, std::nullopt);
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
