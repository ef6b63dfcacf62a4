/*
 * Builds ZSubtitle tracks from short lists of cues and checks what the track makes of them. Adding
 * a cue may split and join the cues already held, and may leave an end open, which checkEndTimes
 * closes later. The helpers trackWith and cuesOf turn a list of Cue values into a track and back,
 * so that whole tracks can be compared at once. Further tests cover lookup by time, display names,
 * change notifications, picture cues, the limit on joined text, and reading while another thread
 * adds.
 */
#include "Platform/NotificationCenter.h"
#include "Subtitle/ZSubtitle.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <thread>

namespace {

// One expected or given cue, with times in seconds. An end of -1 means the end is still open.
struct Cue {
    QString text;
    float begin;
    float end;

    // Compares floats exactly. That works here because the times in the tables are whole or half
    // seconds, which a float holds without rounding.
    bool operator==(const Cue &) const = default;
};

// Lets a failed EXPECT_EQ print readable cues. It is found because it lives in the same namespace
// as Cue.
std::ostream &operator<<(std::ostream &out, const Cue &cue)
{
    return out << '"' << cue.text.toStdString() << "\" " << cue.begin << ".." << cue.end;
}

std::vector<Cue> cuesOf(const ZSubtitle &track)
{
    std::vector<Cue> cues;
    // A picture cue has no string, and is listed with an empty text.
    for (const ZSubtitleItemPtr &item : track.items())
        cues.push_back({item->string() ? item->string()->string() : QString(), item->beginTime(), item->endTime()});
    return cues;
}

ZSubtitlePtr trackWith(const std::vector<Cue> &cues)
{
    // The tests here create no file at such paths; the cues come only from the calls below.
    auto track = std::make_shared<ZSubtitle>(QUrl::fromLocalFile("/tmp/a.srt"));
    for (const Cue &cue : cues)
        track->addString(ZAttributedString(cue.text), cue.begin, cue.end);
    return track;
}

}

TEST(ZSubtitle, AddWithBothTimesSplitsAndJoinsOverlaps)
{
    // Each row adds its cues in the order given. Where two closed cues overlap, the track is cut
    // at their begins and ends, and the shared stretch holds both texts: A 1..3 and B 2..4 give A
    // 1..2, both 2..3, B 3..4. The texts stand in the order they were added, even if the later one
    // begins first. A cue with a negative begin, or an end before its begin other than -1, is
    // dropped. An open cue is joined only with another open cue of the same begin.
    struct Case {
        const char *what;
        std::vector<Cue> added;
        std::vector<Cue> expected;
    } cases[] = {
        {"overlap after", {{"A", 1, 3}, {"B", 2, 4}}, {{"A", 1, 2}, {"A\nB", 2, 3}, {"B", 3, 4}}},
        {"same begin, shorter", {{"A", 1, 3}, {"B", 1, 2}}, {{"A\nB", 1, 2}, {"A", 2, 3}}},
        {"same begin, longer", {{"A", 1, 3}, {"B", 1, 4}}, {{"A\nB", 1, 3}, {"B", 3, 4}}},
        {"equal times", {{"A", 1, 3}, {"B", 1, 3}}, {{"A\nB", 1, 3}}},
        // The new cue keeps to its own end on this side too.
        {"overlap before", {{"A", 1, 3}, {"B", 0, 2}}, {{"B", 0, 1}, {"A\nB", 1, 2}, {"A", 2, 3}}},
        {"covering", {{"A", 1, 5}, {"B", 0, 6}}, {{"B", 0, 1}, {"A\nB", 1, 5}, {"B", 5, 6}}},
        {"inside", {{"A", 1, 3}, {"B", 1.5, 2.5}}, {{"A", 1, 1.5}, {"A\nB", 1.5, 2.5}, {"A", 2.5, 3}}},
        {"touching after", {{"A", 1, 3}, {"B", 3, 4}}, {{"A", 1, 3}, {"B", 3, 4}}},
        {"touching before", {{"A", 1, 3}, {"B", 0, 1}}, {{"B", 0, 1}, {"A", 1, 3}}},
        {"spanning two", {{"A", 1, 3}, {"B", 4, 6}, {"C", 2, 5}},
         {{"A", 1, 2}, {"A\nC", 2, 3}, {"C", 3, 4}, {"B\nC", 4, 5}, {"B", 5, 6}}},
        {"out of order", {{"B", 4, 5}, {"A", 1, 2}}, {{"A", 1, 2}, {"B", 4, 5}}},
        {"end before begin", {{"A", 1, 3}, {"B", 4, 2}}, {{"A", 1, 3}}},
        {"negative begin", {{"A", 1, 3}, {"B", -2, 2}}, {{"A", 1, 3}}},
        {"open end inside", {{"A", 1, 3}, {"B", 2, -1}}, {{"A", 1, 3}, {"B", 2, -1}}},
        {"open end first", {{"A", 1, 3}, {"B", 0, -1}}, {{"B", 0, -1}, {"A", 1, 3}}},
        {"open end same begin", {{"A", 1, 3}, {"B", 1, -1}}, {{"A", 1, 3}, {"B", 1, -1}}},
        {"two open ends at once", {{"A", 5, -1}, {"B", 5, -1}}, {{"A\nB", 5, -1}}},
        {"after an open end", {{"A", 1, -1}, {"B", 2, 4}}, {{"A", 1, -1}, {"B", 2, 4}}},
        {"shortened past an open end", {{"A", 1, 5}, {"O", 3, -1}, {"B", 1, 4}},
         {{"A\nB", 1, 4}, {"O", 3, -1}, {"A", 4, 5}}},
    };
    for (const Case &c : cases) {
        const std::vector<Cue> cues = cuesOf(*trackWith(c.added));
        EXPECT_EQ(cues, c.expected) << c.what;
        // States the order rule apart from the expected lists. The last row puts it to the test:
        // the rest of A, 4..5, has to go behind the open cue that begins at 3.
        for (size_t i = 1; i < cues.size(); ++i)
            EXPECT_LE(cues[i - 1].begin, cues[i].begin) << c.what;
    }
}

TEST(ZSubtitle, JoinedCueKeepsEachTextsStyle)
{
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.srt"));
    ZTextAttributes italic;
    italic.markers.insert(ZFontItalicAttributeName);
    track.addString(ZAttributedString("A", italic), 1, 3);
    track.addString(ZAttributedString("B"), 1, 3);
    // In "A\nB" position 0 is the A, 1 the line break and 2 the B.
    const ZAttributedString &text = *track.itemAt(0)->string();
    EXPECT_EQ(text.string(), "A\nB");
    EXPECT_TRUE(text.attributesAt(0).hasMarker(ZFontItalicAttributeName));
    EXPECT_FALSE(text.attributesAt(2).hasMarker(ZFontItalicAttributeName));
}

TEST(ZSubtitle, AddWithStartTimeOnly)
{
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.smi"));
    track.addString(ZAttributedString("A"), 1.0f);
    track.addString(ZAttributedString("B"), 3.0f);
    // An empty text closes the open cue before it and adds none of its own, so B ends at 5 and the
    // track has two cues.
    track.addString(ZAttributedString(), 5.0f);
    EXPECT_EQ(cuesOf(track), (std::vector<Cue>{{"A", 1, 3}, {"B", 3, 5}}));

    ZSubtitle same(QUrl::fromLocalFile("/tmp/a.smi"));
    // With a start time only, a second text at the same begin is appended directly, giving "AB"
    // without the line break that the form with both times puts in.
    same.addString(ZAttributedString("A"), 2.0f);
    same.addString(ZAttributedString("B"), 2.0f);
    EXPECT_EQ(cuesOf(same), (std::vector<Cue>{{"AB", 2, -1}}));

    ZSubtitle backwards(QUrl::fromLocalFile("/tmp/a.smi"));
    backwards.addString(ZAttributedString("B"), 3.0f);
    // A cue that begins earlier is put in front, but neither end is closed: A stays open although
    // B follows it.
    backwards.addString(ZAttributedString("A"), 1.0f);
    EXPECT_EQ(cuesOf(backwards), (std::vector<Cue>{{"A", 1, -1}, {"B", 3, -1}}));
}

TEST(ZSubtitle, CheckEndTimesClosesOpenEnds)
{
    const ZSubtitlePtr held = trackWith({{"a", 1, -1}, {"b", 4, -1}, {"c", 9, -1}});
    ZSubtitle &track = *held;
    // An open end becomes the begin of the next cue. The last cue has none after it and gets five
    // seconds, 9 to 14.
    track.checkEndTimes();
    EXPECT_EQ(cuesOf(track), (std::vector<Cue>{{"a", 1, 4}, {"b", 4, 9}, {"c", 9, 14}}));
    EXPECT_EQ(track.beginTime(), 1.0f);
    EXPECT_EQ(track.endTime(), 14.0f);

    ZSubtitle empty(QUrl::fromLocalFile("/tmp/a.srt"));
    empty.checkEndTimes();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.beginTime(), 0.0f);
    EXPECT_EQ(empty.endTime(), 0.0f);
}

TEST(ZSubtitle, IndexAtTimeFromEveryStartingPoint)
{
    // Backward (-1) gives the cue at the time or else the one before, exact (0) only a cue being
    // shown, and forward (1) the cue at the time or else the next. At 3.0, between a and b, that
    // is 0, -1 and 1. An index of -1 means there is no such cue.
    struct Case { float time; int backward, exact, forward; } cases[] = {
        {0.5f, -1, -1, 0},  // before the first cue
        {1.0f, 0, 0, 0},
        {1.5f, 0, 0, 0},
        {3.0f, 0, -1, 1},   // in the gap
        {4.5f, 1, 1, 1},
        {6.0f, 1, -1, 2},
        {8.0f, 2, 2, 2},
        {10.0f, 2, -1, -1}, // after the last cue
    };
    const ZSubtitlePtr held = trackWith({{"a", 1, 2}, {"b", 4, 5}, {"c", 7, 9}});
    ZSubtitle &track = *held;
    // Each lookup starts where the one before ended: warm the cache at every
    // place first.
    for (float warm : {0.0f, 1.5f, 3.0f, 4.5f, 8.0f, 20.0f}) {
        for (const Case &c : cases) {
            // Ordered so that direction + 1 is the index: -1, 0 and 1 become 0, 1 and 2.
            const int expected[] = {c.backward, c.exact, c.forward};
            for (int d = -1; d <= 1; ++d) {
                // The result is dropped on purpose. The call only moves the remembered place, from
                // which the checked lookup must still find the right cue.
                track.indexAtTime(warm, d);
                EXPECT_EQ(track.indexAtTime(c.time, d), expected[d + 1])
                    << "time " << c.time << " direction " << d << " after " << warm;
            }
        }
    }
    ZSubtitle empty(QUrl::fromLocalFile("/tmp/a.srt"));
    for (int d = -1; d <= 1; ++d)
        EXPECT_EQ(empty.indexAtTime(1, d), -1);
    EXPECT_EQ(track.itemAtTime(4.5f, 0)->string()->string(), "b");
    EXPECT_EQ(track.itemAtTime(3.0f, 0), nullptr);
}

TEST(ZSubtitle, PreviousAndNextCueTimes)
{
    const ZSubtitlePtr held = trackWith({{"a", 1, 2}, {"b", 4, 5}});
    ZSubtitle &track = *held;
    // The times lie 0.1 seconds after a cue's begin, so 1.1 stands for the cue at 1. Before the
    // first cue the previous one is the first, and after the last cue the next one is the last.
    EXPECT_FLOAT_EQ(track.prevSubtitleTime(3.0f), 1.1f);
    EXPECT_FLOAT_EQ(track.prevSubtitleTime(0.5f), 1.1f);
    EXPECT_FLOAT_EQ(track.nextSubtitleTime(3.0f), 4.1f);
    EXPECT_FLOAT_EQ(track.nextSubtitleTime(9.0f), 4.1f);
    ZSubtitle empty(QUrl::fromLocalFile("/tmp/a.srt"));
    EXPECT_LE(empty.prevSubtitleTime(3.0f), 0.0f);
    EXPECT_EQ(empty.nextSubtitleTime(3.0f), FLT_MAX);
}

TEST(ZSubtitle, UINameTable)
{
    // A name equal to the track name is shown once, and the language loses its brackets when it
    // stands alone.
    struct Case { const char *trackName, *name, *language, *expected; } cases[] = {
        {"T", "N", "L", "T - N (L)"},
        {"T", "N", "", "T - N"},
        {"T", "", "L", "T (L)"},
        {"T", "", "", "T"},
        {"T", "T", "L", "T (L)"},
        {"", "N", "L", "N (L)"},
        {"", "N", "", "N"},
        {"", "", "L", "L"},
        {"", "", "", "Unknown Subtitle"},
    };
    for (const Case &c : cases) {
        ZSubtitle track(QUrl::fromLocalFile("/tmp/a.srt"));
        track.setTrackName(c.trackName);
        track.setName(c.name);
        track.setLanguage(c.language);
        EXPECT_EQ(track.UIName(), c.expected);
    }
    // Without setName and setLanguage the defaults show, unlike the empty strings set in the
    // table. The summary leaves out the track name.
    ZSubtitle fresh(QUrl::fromLocalFile("/tmp/a.srt"));
    fresh.setTrackName("External Subtitle");
    EXPECT_EQ(fresh.UIName(), "External Subtitle - Unnamed (Unknown Language)");
    fresh.setType("SRT");
    fresh.setExtraInfo("KRCC");
    EXPECT_EQ(fresh.summary(), "SRT, Unnamed (Unknown Language), KRCC");
}

TEST(ZSubtitle, CheckDefaultLanguage)
{
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.smi"));
    track.setName("KRCC");
    track.setLanguage("Korean");
    track.setExtraInfo("kr-KR");
    // Upper and lower case count as equal. One matching identifier in the list is enough, as "kr"
    // is in the next line.
    EXPECT_TRUE(track.checkDefaultLanguage({"korean"}));
    EXPECT_TRUE(track.checkDefaultLanguage({"en", "kr"}));
    EXPECT_FALSE(track.checkDefaultLanguage({"English"}));
    EXPECT_FALSE(track.checkDefaultLanguage({}));
    // Splitting "ko  en" at single blanks gives an empty identifier.
    EXPECT_FALSE(track.checkDefaultLanguage({""}));
    EXPECT_FALSE(track.checkDefaultLanguage(QString("ja  en").split(' ')));
}

TEST(ZSubtitle, SetEnabledPostsOnlyOnChange)
{
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.srt"));
    int posts = 0;
    // The registration is declared after the track and the counter, so it is destroyed before them
    // and the callback does not outlive what it uses.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    ObserverRegistration registration(
        center, center.addObserver(ZSubtitleEnableChangeNotification, &track, [&](const Notification &) { ++posts; }));
    EXPECT_FALSE(track.isEnabled());
    track.setEnabled(false);
    EXPECT_EQ(posts, 0);
    track.setEnabled(true);
    // The second call changes nothing and must not post again. The count is read right after, so
    // observers are called within setEnabled.
    track.setEnabled(true);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(track.isEnabled());
    track.setEnabled(false);
    EXPECT_EQ(posts, 2);
}

TEST(ZSubtitle, PictureCuesAndTheirCachedPicture)
{
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.sub"));
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    track.addImage(picture, 1, 2);
    track.addImage(picture, 3, -1);
    // Closes the open end of the second picture at 3 + 5 = 8 seconds.
    track.checkEndTimes();
    ASSERT_EQ(track.itemCount(), 2);
    const ZSubtitleItemPtr item = track.itemAt(1);
    EXPECT_FALSE(item->string());
    EXPECT_EQ(item->image()->size(), QSize(4, 2));
    EXPECT_EQ(item->endTime(), 8.0f);

    EXPECT_TRUE(item->texImage(1).isNull());
    // The cached picture belongs to one stamp: asking with 7 returns it, asking with 8 gives a
    // null image. Releasing it also sets the stamp back to 0.
    item->setTexImage(picture, 7);
    EXPECT_EQ(item->texStamp(), 7);
    EXPECT_FALSE(item->texImage(7).isNull());
    EXPECT_TRUE(item->texImage(8).isNull());
    item->releaseTexImage();
    EXPECT_EQ(item->texStamp(), 0);
    EXPECT_TRUE(item->texImage(7).isNull());
}

TEST(ZSubtitle, CuesThatAllOverlapReachTheJoinLimit)
{
    // Each cue begins a second after the one before and lasts to the end:
    // every stretch would show every cue begun so far, a quadratic growth.
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.ass"));
    // Unlimited, n cues would hold n(n + 1) / 2 lines, about 1.25 billion for 50,000. The loop has
    // to end long before that, at the limit.
    const int count = 50000;
    int added = 0;
    while (added < count && !track.joinLimitReached()) {
        track.addString(ZAttributedString(QStringLiteral("Line number %1").arg(added)), float(added), 1.0e6f);
        ++added;
    }
    EXPECT_TRUE(track.joinLimitReached());
    EXPECT_LT(added, count);
    const qint64 held = [&] {
        qint64 characters = 0;
        for (const ZSubtitleItemPtr &item : track.items())
            characters += item->string()->length();
        return characters;
    }();
    // A cue given costs at most 150 (its 17 characters, a run, the cue).
    EXPECT_LE(held, ZSubtitle::JoinGrowthLimit * 150 * added + ZSubtitle::JoinAllowance);
    // The track takes no more cues.
    const int items = track.itemCount();
    // This cue begins after the last one has ended and overlaps nothing, so only the limit that
    // was reached can keep it out.
    track.addString(ZAttributedString("after"), 2.0e6f, 2.1e6f);
    EXPECT_EQ(track.itemCount(), items);
}

TEST(ZSubtitle, OrdinaryOverlapsStayWithinTheJoinLimit)
{
    // 100,000 cues, each overlapping the next two: three lines at a time.
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.ass"));
    for (int i = 0; i < 100000; ++i)
        track.addString(ZAttributedString(QStringLiteral("Line %1").arg(i)), float(i), float(i) + 2.5f);
    EXPECT_FALSE(track.joinLimitReached());
    // A cue between each two of the 200,000 begins and ends.
    EXPECT_EQ(track.itemCount(), 199999);
    // Cue i lasts from i to i + 2.5, so at 1000.2 the cues 998, 999 and 1000 are shown; 997 ended
    // at 999.5.
    const ZSubtitleItemPtr item = track.itemAtTime(1000.2f, 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->string()->string(), "Line 998\nLine 999\nLine 1000");
}

TEST(ZSubtitle, LookupsWhileAnotherThreadAppends)
{
    ZSubtitle track(QUrl::fromLocalFile("/tmp/a.mkv"));
    std::thread parser([&] {
        for (int i = 0; i < 2000; ++i)
            track.addString(ZAttributedString("x"), float(i), float(i) + 0.5f);
    });
    // The sanitizers see any unguarded access of the list.
    for (int i = 0; i < 5000; ++i) {
        // The cue may not have been added yet, so a null result is allowed. The shared pointer
        // keeps a found cue alive while the other thread changes the list.
        if (const ZSubtitleItemPtr item = track.itemAtTime(float(i % 2000), 0)) {
            EXPECT_EQ(item->string()->string(), "x");
        }
    }
    // The count is final only once the adding thread has ended.
    parser.join();
    EXPECT_EQ(track.itemCount(), 2000);
}

TEST(ZSubtitle, FileExtensionsAreTheSubtitleDocumentTypes)
{
    const QStringList extensions = ZSubtitle::fileExtensions();
    // Extensions are listed in lower case and without the dot.
    for (const char *extension : {"srt", "txt", "smi", "ssa", "ass", "sub", "mks"})
        EXPECT_TRUE(extensions.contains(extension)) << extension;
    EXPECT_FALSE(extensions.contains("avi"));
}
