/*
 * Checks how a recording's file name alone decides its kind, its row label, its icon and whether
 * it is displayed. The kind comes from the parts of the name between underscores, and the filter
 * then picks rows by kind. Names with too few parts get the kind "-", leave a line in the log and
 * never become a row.
 */
#include "Dashcam/RecordingKind.h"

#include "Platform/SystemLog.h"

#include <gtest/gtest.h>

TEST(RecordingKind, KindsAndLabelsFromFileNames)
{
    struct Case {
        const char *name;
        const char *kind;
        const char *label;
    };
    // The name is cut at its first dot and needs at least five parts: "inf0_A_B_C.D_E" leaves four
    // and has no kind. The first part decides the kind with its case respected, so EVT0 is P, not
    // E. The label puts the third part in front, "101500" for the second case.
    const Case cases[] = {
        {"inf0_A_B_C_D.avi", "N", "B   inf0_A_B_C_D"},
        {"inf1_20261216_101500_0001_F.avi", "N", "101500   inf1_20261216_101500_0001_F"},
        {"evt0_A_B_C_D.avi", "E", "B   evt0_A_B_C_D"},
        {"evt1_A_B_C_D", "E", "B   evt1_A_B_C_D"},
        {"man0_A_B_C_D.avi", "E", "B   man0_A_B_C_D"},
        {"man1_A_B_C_D.x.avi", "E", "B   man1_A_B_C_D"},
        {"xyz_A_B_C_D.avi", "P", "B   xyz_A_B_C_D"},
        {"EVT0_A_B_C_D.avi", "P", "B   EVT0_A_B_C_D"},
        {"pak0_A_B_C_D_E_F.avi", "P", "B   pak0_A_B_C_D_E_F"},
        {"evt1_A_B_C.avi", "-", nullptr},
        {"inf0_A_B_C.D_E.avi", "-", nullptr},
        {"movie.avi", "-", nullptr},
        {"", "-", nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(getFileTypeWithFileName(c.name), c.kind) << c.name;
        if (c.label) {
            EXPECT_EQ(recordingRowLabel(c.name), c.label) << c.name;
        }
    }
}

TEST(RecordingKind, NamesWithoutAKindAreLoggedAndGetTheBackgroundIcon)
{
    QStringList lines;
    // The sink writes to a local list, so it is taken away again before that list goes out of
    // scope.
    setLogSink([&](const QString &line) { lines << line; });
    EXPECT_EQ(getFileTypeWithFileName("evt1_A_B_C.avi"), "-");
    setLogSink({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Exception: ")) << qPrintable(lines[0]);
    // The name is data, never a format.
    for (const char *name : {"evt1_%1_%2_%3.avi", "evt1_%L1_%%_x.avi"}) {
        lines.clear();
        setLogSink([&](const QString &line) { lines << line; });
        EXPECT_EQ(getFileTypeWithFileName(name), "-");
        setLogSink({});
        ASSERT_EQ(lines.size(), 1);
        // Both names have four parts. The expected text inserts the name in one step, so marks
        // such as %1 inside it stay as they are.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Exception: %1 has 4 of the ").arg(name)))
            << qPrintable(lines[0]);
    }
    EXPECT_EQ(recordingKindIconName("-"), "window_bg");
    EXPECT_EQ(recordingKindIconName("E"), "e_img");
    EXPECT_EQ(recordingKindIconName("N"), "n_img");
    EXPECT_EQ(recordingKindIconName("P"), "p_img");
}

TEST(RecordingKind, FiltersSelectTheDisplayRows)
{
    const QStringList names = {"inf0_A_B_C_D.avi", "evt1_A_B_C.avi", "man0_A_B_C_D.avi", "xyz_A_B_C_D.avi",
                               "evt0_A_B_C_D.avi"};
    RecordingKindFilter filter;
    // A new filter shows all three kinds. The results are positions in the list of names; row 1
    // has only four parts and is missing even here. Without E, rows 2 and 4 go as well.
    EXPECT_EQ(displayPlaylistRows(names, filter), (std::vector<qsizetype>{0, 2, 3, 4}));
    filter.mIsFileTypeE = false;
    EXPECT_EQ(displayPlaylistRows(names, filter), (std::vector<qsizetype>{0, 3}));
    filter.mIsFileTypeN = false;
    filter.mIsFileTypeP = false;
    EXPECT_TRUE(displayPlaylistRows(names, filter).empty());
}
