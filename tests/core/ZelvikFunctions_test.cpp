/*
 * Checks the free helper functions, mostly through tables of inputs and expected values: rounding,
 * series names, time texts, file URLs and drags. The drag tests build QMimeData objects and expect
 * a number for the action, which for movie files also depends on whether the drop is over the
 * movie view.
 */
#include "Shared/ZelvikFunctions.h"

#include <QMimeData>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(ZelvikFunctions, SystemVersionClassOnLinux)
{
    EXPECT_EQ(detectSystemVersion(), 2);
    EXPECT_EQ(systemVersion(), 2);
    EXPECT_FALSE(isSystemVersion10_4());
}

TEST(ZelvikFunctions, Rounding)
{
    // Halves round away from zero: 0.25 gives 0.3 and -0.25 gives -0.3. roundToHalfTenths works in
    // steps of 0.05, so 1.07 goes to 1.05 and 1.08 to 1.1.
    struct Case { float (*round)(float); float x, expected; } cases[] = {
        {roundToTenths, 0.25f, 0.3f},
        {roundToTenths, -0.25f, -0.3f},
        {roundToTenths, 1.04f, 1.0f},
        {roundToTenths, 0.0f, 0.0f},
        {roundToHundredths, 0.125f, 0.13f},
        {roundToHundredths, -1.004f, -1.0f},
        {roundToHalfTenths, 1.04f, 1.05f},
        {roundToHalfTenths, 1.02f, 1.0f},
        {roundToHalfTenths, -1.04f, -1.05f},
        {roundToHalfTenths, 1.07f, 1.05f},
        {roundToHalfTenths, 1.08f, 1.1f},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(c.round(c.x), c.expected) << c.x;
}

TEST(ZelvikFunctions, RoundingLeavesValuesBeyondIntegerRangeAlone)
{
    // Floats of this size are 65536 apart and have no tenths to round, while ten times the value
    // would overflow a 32-bit integer.
    EXPECT_FLOAT_EQ(roundToTenths(1e12f), 1e12f);
    EXPECT_FLOAT_EQ(roundToHundredths(-1e12f), -1e12f);
    EXPECT_TRUE(std::isnan(roundToTenths(std::numeric_limits<float>::quiet_NaN())));
}

TEST(ZelvikFunctions, IsMovieSeriesName)
{
    // Five equal leading characters are enough, ignoring case, but four are not: compare abcde1
    // with abcd1. Shorter beginnings match when both names go on with a digit, as ep1 and ep2 do.
    struct Case { const char *a, *b; bool expected; } cases[] = {
        {"Drive01.avi", "drive02.avi", true},
        {"ep1.avi", "ep2.avi", true},
        {"abc.avi", "abd.avi", false},
        {"movie", "movie part 2.avi", true},
        {"same.avi", "same.avi", true},
        {"", "x.avi", true},
        {"abcde1", "abcdeX", true},
        {"abcd1", "abcdX", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isMovieSeriesName(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(ZelvikFunctions, TimeStringFromSeconds)
{
    // Fractions are cut off, not rounded, and the sign stays even when no whole second is left.
    // Hours may pass 99. Infinity is held at 2147483647 seconds, which is 596523 hours, 14 minutes
    // and 7 seconds.
    struct Case { float seconds; const char *expected; } cases[] = {
        {59.9f, "00:00:59"},
        {-65.2f, "-00:01:05"},
        {360000.0f, "100:00:00"},
        {3725.0f, "01:02:05"},
        {0.0f, "00:00:00"},
        {-0.5f, "-00:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
        {std::numeric_limits<float>::infinity(), "596523:14:07"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(timeStringFromSeconds(c.seconds), c.expected) << c.seconds;
    EXPECT_STREQ(ZNoMovieTimeString, "--:--:--");
}

TEST(ZelvikFunctions, FileURLsFromPathsKeepsTheOrder)
{
    const QList<QUrl> urls = fileURLsFromPaths({"/b/2.avi", "/a/1 x.avi"});
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0], QUrl("file:///b/2.avi"));
    EXPECT_EQ(urls[1].toLocalFile(), "/a/1 x.avi");
}

namespace {

QMimeData *filesDrag(const QStringList &paths)
{
    // The caller owns the result and must delete it.
    auto *data = new QMimeData;
    data->setUrls(fileURLsFromPaths(paths));
    return data;
}

}

TEST(ZelvikFunctions, DragActionFromPasteboard)
{
    // Subtitles alone give 3 in either place, but one other file among them makes it 1 over the
    // movie view and 2 elsewhere. Files take precedence over playlist rows.
    struct Case { const char *name; QMimeData *data; int movieView, elsewhere; } cases[] = {
        {"empty file list", filesDrag({}), 3, 3},
        {"movie and subtitle", filesDrag({"/m/a.avi", "/m/a.srt"}), 1, 2},
        {"subtitles only", filesDrag({"/m/a.SMI", "/m/a.ass"}), 3, 3},
        {"movie only", filesDrag({"/m/a.mkv"}), 1, 2},
        {"file without extension", filesDrag({"/m/README"}), 1, 2},
        {"URL only", new QMimeData, 0, 0},
        {"nothing acceptable", new QMimeData, 0, 0},
        {"playlist rows", new QMimeData, 5, 5},
        {"files before playlist rows", filesDrag({"/m/a.srt"}), 3, 3},
    };
    // These indexes pick rows of the table by position, so inserting a row above them means
    // changing them.
    cases[5].data->setUrls({QUrl("https://example.com/a.avi")});
    cases[6].data->setText("/m/a.avi");
    cases[7].data->setData(ZPlaylistItemDataType, "rows");
    cases[8].data->setData(ZPlaylistItemDataType, "rows");
    for (const Case &c : cases) {
        EXPECT_EQ(dragActionFromPasteboard(c.data, true), c.movieView) << c.name;
        EXPECT_EQ(dragActionFromPasteboard(c.data, false), c.elsewhere) << c.name;
        delete c.data;
    }
    EXPECT_EQ(dragActionFromPasteboard(nullptr, true), 0);
}

TEST(ZelvikFunctions, DraggedFilePathsAreTheLocalFiles)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/m/a.avi"), QUrl("https://example.com/b.avi"), QUrl::fromLocalFile("/m/c d.srt")});
    // The web address is left out and the order of the local files is kept.
    EXPECT_EQ(draggedFilePaths(&data), (QStringList{"/m/a.avi", "/m/c d.srt"}));
    EXPECT_EQ(dragActionFromPasteboard(&data, true), 1);
    EXPECT_TRUE(defaultDragTypes().contains(ZPlaylistItemDataType));
    EXPECT_TRUE(defaultDragTypes().contains(ZURIListDragType));
}
