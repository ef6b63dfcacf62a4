/*
 * Checks what probing a movie file reports, how FFmpeg codecs map to the program's own codec ids,
 * and a few rules of the movie base class. A table of expected results drives most of the probe
 * tests: ffmpeg makes a small file from each row's arguments, ZMovie::getMovieInfo reads it, and
 * the tracks, sizes, times and codec ids found are compared with the row. The same files serve
 * again to compare a quick probe with a full one and, picked by their place in the table, to set
 * up the base class tests. Faults are checked by the number in the ZError that comes back.
 */
#include "Movie/CodecIds.h"
#include "Movie/ZMovie.h"
#include "Platform/NotificationCenter.h"
#include "support/GeneratedCard.h"
#include "support/MovieFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using TestSupport::ffmpegFixture;
using TestSupport::testSource;

namespace {

// One file to make with ffmpeg and what its probe must report. The rows fill it by position, so a
// field added or moved in the middle shifts the values after it; the last three have defaults so
// that rows without sound can leave them out.
struct ProbeCase {
    const char *file;
    QStringList arguments;
    int videoCodecId;
    const char *videoSummary;
    QSizeF encodedSize;
    QSizeF displaySize;
    float startTime;
    // In whole seconds. The files run a fraction longer, so a 2.5 s file must report 2 and a 1.5 s
    // file 1, which shows that the fraction is dropped and not rounded up.
    float duration;
    int audioCodecId = -1;  // -1: no audio track
    const char *audioSummary = "";
    bool hasAC3 = false;
};

// An empty tag leaves the choice of FourCC to ffmpeg's muxer, which the first row expects to come
// back as FMP4. The other tags keep the same encoder but change the codec id: XVID gives 100 and
// DX50 gives 108.
QStringList mpeg4(const char *tag)
{
    QStringList arguments = testSource("160x120", 25, 2.5) + QStringList{"-c:v", "mpeg4"};
    if (*tag)
        arguments << "-vtag" << tag;
    return arguments;
}

// Used for AVI, MP4 and MPEG-TS alike. The container decides the tag, so the same video is
// expected as 301 in MP4, where the tag is avc1, and as 300 in the other two.
QStringList h264(const char *size)
{
    return testSource(size, 25, 2.5) + QStringList{"-c:v", "libx264", "-preset", "ultrafast"};
}

// The order of the rows matters: the aspect ratio test takes row 7, the DV file, and the track
// test row 1, the XVID file, by index. Add new rows at the end. The DV row is the one whose two
// sizes differ: 720 x 480 stored pixels shown at 4:3 give a width of 480 * 4 / 3 = 640.
std::vector<ProbeCase> probeCases()
{
    return {
        {"probe-mpeg4.avi", mpeg4(""), 180, "FFmpeg MPEG-4 (FMP4), 160 x 120", {160, 120}, {160, 120}, 0, 2},
        {"probe-xvid.avi", mpeg4("XVID"), 100, "MPEG-4 Part 2 Video, 160 x 120", {160, 120}, {160, 120}, 0, 2},
        {"probe-dx50.avi", mpeg4("DX50"), 108, "DivX 5 (DX50), 160 x 120", {160, 120}, {160, 120}, 0, 2},
        {"probe-h264.avi", h264("176x144"), 300, "H.264 / AVC Video, 176 x 144", {176, 144}, {176, 144}, 0, 2},
        {"probe-h264.mp4", h264("176x144"), 301, "H.264 / AVC Video (avc1), 176 x 144", {176, 144}, {176, 144}, 0, 2},
        {"probe-h264.ts", h264("176x144") + QStringList{"-f", "mpegts"}, 300,
         "H.264 / AVC Video, 176 x 144", {176, 144}, {176, 144}, 1, 2},
        {"probe-mjpeg.avi", testSource("160x120", 25, 1.2) + QStringList{"-c:v", "mjpeg"}, 9060,
         "Motion JPEG, 160 x 120", {160, 120}, {160, 120}, 0, 1},
        {"probe-ntsc.dv",
         {"-f", "lavfi", "-i", "testsrc=size=720x480:rate=30000/1001:duration=1.5", "-c:v",
          "dvvideo", "-pix_fmt", "yuv411p", "-aspect", "4:3"},
         9070, "DV Video, 720 x 480 (640 x 480)", {720, 480}, {640, 480}, 0, 1},
        {"probe-ac3.avi",
         testSource("160x120", 25, 2.2, 6) + QStringList{"-c:v", "mpeg4", "-vtag", "XVID", "-c:a", "ac3"},
         100, "MPEG-4 Part 2 Video, 160 x 120", {160, 120}, {160, 120}, 0, 2, 50600,
         "Dolby Digital (AC-3), 5.1 Ch., 48.000 kHz", true},
        {"probe-pcm.avi",
         testSource("160x120", 25, 1.5, 1, 22050) + QStringList{"-c:v", "mjpeg", "-c:a", "pcm_s16le"},
         9060, "Motion JPEG, 160 x 120", {160, 120}, {160, 120}, 0, 1, 50000,
         "PCM Audio, Mono, 22.050 kHz"},
    };
}

// Every file of the table, made before the tests run.
const std::vector<TestSupport::FfmpegFixture> probeFiles = [] {
    std::vector<TestSupport::FfmpegFixture> files;
    // Files go in by table order, so probeFiles[i] belongs to row i of probeCases().
    for (const ProbeCase &c : probeCases())
        files.emplace_back(c.file, c.arguments);
    return files;
}();

// Both inputs are mapped by hand because ffmpeg would otherwise keep only one video stream. Their
// different sizes let a test tell which track is which.
const TestSupport::FfmpegFixture twoCamerasFile("probe-two-cameras.avi",
                                                testSource("160x120", 25, 1.2) + testSource("96x64", 25, 1.2) +
                                                    QStringList{"-map", "0", "-map", "1", "-c:v", "mpeg4"});
// Valid media with sound but no picture, for the fault with code 10.
const TestSupport::FfmpegFixture audioOnlyFile("probe-audio-only.wav",
                                               {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=1"});

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

}

// An ASSERT that fails leaves the whole test, so the rows after it go unchecked, while a failed
// EXPECT lets the row go on. The trace names the file in either case.
TEST(MovieProbe, ReportsCodecsSizesAndTimesOfEachFile)
{
    for (const ProbeCase &c : probeCases()) {
        SCOPED_TRACE(c.file);
        const QString path = ffmpegFixture(c.file, c.arguments);
        ASSERT_FALSE(path.isEmpty());
        MovieInfo info;
        ZError error;
        ASSERT_TRUE(ZMovie::getMovieInfo(info, fileUrl(path), &error)) << qPrintable(error.description);
        ASSERT_TRUE(info.formatContext);
        // Has to stop the test on a mismatch, since the next line takes the first element.
        ASSERT_EQ(info.videoTracks.size(), 1u);
        const ZTrack &video = *info.videoTracks[0];
        EXPECT_EQ(video.codecId(), c.videoCodecId);
        EXPECT_EQ(video.summary().toStdString(), c.videoSummary);
        EXPECT_EQ(video.encodedSize(), c.encodedSize);
        EXPECT_EQ(video.displaySize(), c.displaySize);
        EXPECT_EQ(video.name().toStdString(), "Video Track");
        EXPECT_TRUE(video.isVideoTrack());
        // Exact comparison of floats works here because the expected times are whole numbers.
        EXPECT_EQ(info.startTime, c.startTime);
        EXPECT_EQ(info.duration, c.duration);
        EXPECT_EQ(info.fileSize, QFileInfo(path).size());
        EXPECT_GT(info.fps, 0);
        EXPECT_EQ(info.hasAC3Codec, c.hasAC3);
        EXPECT_FALSE(info.hasDTSCodec);
        // A row without sound ends here; the checks below would index an empty list.
        if (c.audioCodecId < 0) {
            EXPECT_TRUE(info.audioTracks.empty());
            continue;
        }
        ASSERT_EQ(info.audioTracks.size(), 1u);
        const ZTrack &audio = *info.audioTracks[0];
        EXPECT_EQ(audio.codecId(), c.audioCodecId);
        EXPECT_EQ(audio.summary().toStdString(), c.audioSummary);
        EXPECT_EQ(audio.name().toStdString(), "Sound Track");
        EXPECT_FALSE(audio.isVideoTrack());
    }
}

// A lone track is called "Video Track" with no number, as the table test expects; with two, the
// numbers start at 1. The size of the second track shows that the numbers follow the order of the
// streams in the file.
TEST(MovieProbe, NamesSeveralVideoTracksByNumber)
{
    const QString path = twoCamerasFile.path();
    MovieInfo info;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, fileUrl(path), nullptr));
    ASSERT_EQ(info.videoTracks.size(), 2u);
    EXPECT_EQ(info.videoTracks[0]->name().toStdString(), "Video Track 1");
    EXPECT_EQ(info.videoTracks[1]->name().toStdString(), "Video Track 2");
    EXPECT_EQ(info.videoTracks[1]->encodedSize(), QSizeF(96, 64));
}

// A probe that decodes the first pictures only (a recording's) finds what
// the full probe finds: the same streams, sizes, rates, times, pixel formats
// and decode delays, for both cameras of a recording as for other files.
TEST(MovieProbe, AFirstPicturesProbeFindsWhatTheFullProbeFinds)
{
    QStringList paths{twoCamerasFile.path()};
    for (const ProbeCase &c : probeCases())
        paths << ffmpegFixture(c.file, c.arguments);
    const QString card = TestSupport::shortCard.path();
    // Sorted by name, so the files are probed in the same order on each run.
    for (const QString &name : QDir(card).entryList({"*.avi"}, QDir::Files, QDir::Name))
        paths << card + "/" + name;
    ZMovie::ProbeLimits quick;
    quick.firstPicturesOnly = true;
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        MovieInfo full, first;
        ASSERT_TRUE(ZMovie::getMovieInfo(full, fileUrl(path), nullptr));
        ASSERT_TRUE(ZMovie::getMovieInfo(first, fileUrl(path), nullptr, quick));
        EXPECT_EQ(first.duration, full.duration);
        EXPECT_EQ(first.startTime, full.startTime);
        EXPECT_EQ(first.fileSize, full.fileSize);
        EXPECT_EQ(first.bitRate, full.bitRate);
        EXPECT_EQ(first.fps, full.fps);
        EXPECT_EQ(first.hasAC3Codec, full.hasAC3Codec);
        // The counts must agree before the loops below use one index for both results.
        ASSERT_EQ(first.videoTracks.size(), full.videoTracks.size());
        ASSERT_EQ(first.audioTracks.size(), full.audioTracks.size());
        ASSERT_EQ(first.formatContext->nb_streams, full.formatContext->nb_streams);
        for (unsigned i = 0; i < full.formatContext->nb_streams; ++i) {
            const AVCodecParameters *expected = full.formatContext->streams[i]->codecpar;
            const AVCodecParameters *found = first.formatContext->streams[i]->codecpar;
            EXPECT_EQ(found->codec_id, expected->codec_id) << i;
            EXPECT_EQ(found->format, expected->format) << i;
            EXPECT_EQ(found->width, expected->width) << i;
            EXPECT_EQ(found->height, expected->height) << i;
            EXPECT_EQ(found->video_delay, expected->video_delay) << i;
            EXPECT_EQ(found->sample_rate, expected->sample_rate) << i;
            EXPECT_EQ(found->ch_layout.nb_channels, expected->ch_layout.nb_channels) << i;
            // Equal formats alone would also pass if neither probe had found one, so a missing
            // pixel format is ruled out separately.
            if (found->codec_type == AVMEDIA_TYPE_VIDEO) {
                EXPECT_NE(found->format, AV_PIX_FMT_NONE) << i;
            }
        }
        for (size_t i = 0; i < full.videoTracks.size(); ++i) {
            EXPECT_EQ(first.videoTracks[i]->summary(), full.videoTracks[i]->summary());
            EXPECT_EQ(first.videoTracks[i]->fps(), full.videoTracks[i]->fps());
        }
        for (size_t i = 0; i < full.audioTracks.size(); ++i)
            EXPECT_EQ(first.audioTracks[i]->summary(), full.audioTracks[i]->summary());
    }
}

// The codes under test are 1 for a file that does not exist, 8 for one that cannot be opened as a
// movie and 10 for one without video. A failed probe must also leave no format context and no
// video tracks behind, even for the sound file, and must accept a null error pointer.
TEST(MovieProbe, FailsWithTheCodeOfEachFault)
{
    const QString audioOnly = audioOnlyFile.path();
    // Named like a movie, so only its content gives it away.
    const QString text = TestSupport::fixtureFolder() + "/probe-text.avi";
    {
        // The inner block closes the file, which writes out its buffered text before the probe
        // reads it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is not a movie, only a text file.\n");
    }
    const struct {
        QUrl url;
        int code;
    } cases[] = {
        {fileUrl(TestSupport::fixtureFolder() + "/no-such-movie.avi"), 1},
        {fileUrl(text), 8},
        {QUrl("http://127.0.0.1/no-such-movie.avi"), 8},
        {fileUrl(audioOnly), 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        MovieInfo info;
        ZError error;
        EXPECT_FALSE(ZMovie::getMovieInfo(info, c.url, &error));
        EXPECT_TRUE(error.is("Zelvik", c.code)) << qPrintable(error.domain) << " " << error.code;
        EXPECT_FALSE(info.formatContext);
        EXPECT_TRUE(info.videoTracks.empty());
        EXPECT_FALSE(ZMovie::getMovieInfo(info, c.url, nullptr));
    }
}

TEST(MovieProbe, UnreadableFileFailsWithCode2)
{
    // A folder cannot be read as a file by anyone; a file without read
    // permission only by a user other than root.
    const QString folder = TestSupport::fixtureFolder() + "/probe-folder.avi";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString locked = TestSupport::fixtureFolder() + "/probe-unreadable.avi";
    {
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        file.close();
        // The owner keeps the right to write, so a later run can open and refill the file this one
        // leaves behind.
        file.setPermissions(QFileDevice::WriteOwner);
    }
    const struct {
        QString path;
        bool root;  // also unreadable for root
    } cases[] = {{folder, true}, {locked, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        // Root reads a file whatever its permission bits say, so the locked file would not fail
        // for it.
        if (!c.root && geteuid() == 0)
            continue;
        ZError error;
        EXPECT_FALSE(ZMovie::checkMovieURL(fileUrl(c.path), &error));
        EXPECT_TRUE(error.is("Zelvik", 2)) << error.code;
        MovieInfo info;
        EXPECT_FALSE(ZMovie::getMovieInfo(info, fileUrl(c.path), &error));
        EXPECT_TRUE(error.is("Zelvik", 2)) << error.code;
    }
}

// The FourCC picks between variants of one codec and its case counts: for MPEG-4, "mp4v" gives 130
// but "MP4V" gives 100. An empty FourCC gives the codec's general id, such as 300 for H.264, and a
// codec without an id, such as HEVC, gives 0.
TEST(CodecIds, MapsFFmpegCodecsAndFourCCs)
{
    const struct {
        AVCodecID codec;
        const char *fourCC;
        int id;
    } video[] = {
        {AV_CODEC_ID_H264, "avc1", 301}, {AV_CODEC_ID_H264, "H264", 300},
        {AV_CODEC_ID_H264, "", 300},     {AV_CODEC_ID_MPEG4, "XVID", 100},
        {AV_CODEC_ID_MPEG4, "DX50", 108}, {AV_CODEC_ID_MPEG4, "mp4v", 130},
        {AV_CODEC_ID_MPEG4, "MP4V", 100}, {AV_CODEC_ID_MSMPEG4V3, "", 142},
        {AV_CODEC_ID_VC1, "vc-1", 400},  {AV_CODEC_ID_H264, "x264", 302},
        {AV_CODEC_ID_MPEG2TS, "", 10},   {AV_CODEC_ID_MJPEGB, "", 9060},
        {AV_CODEC_ID_HEVC, "", 0},
    };
    for (const auto &c : video)
        EXPECT_EQ(ZMovie::videoCodecIdFromFFmpegCodecId(c.codec, c.fourCC), c.id) << c.fourCC;
    // Related codecs do not always share an id: CELT has 53500 while Opus gives 0, and two PCM
    // formats in the list give 0 as well.
    const struct {
        AVCodecID codec;
        int id;
    } audio[] = {
        {AV_CODEC_ID_PCM_S16LE, 50000}, {AV_CODEC_ID_PCM_S16LE_PLANAR, 50000},
        {AV_CODEC_ID_PCM_DVD, 0},       {AV_CODEC_ID_PCM_F32LE, 0},
        {AV_CODEC_ID_ADPCM_IMA_QT, 50200}, {AV_CODEC_ID_ADPCM_EA_XAS, 50200},
        {AV_CODEC_ID_ADPCM_EA_MAXIS_XA, 0}, {AV_CODEC_ID_SOL_DPCM, 50100},
        {AV_CODEC_ID_AC3, 50600},       {AV_CODEC_ID_DTS, 50700},
        {AV_CODEC_ID_WMAV2, 51001},     {AV_CODEC_ID_CELT, 53500},
        {AV_CODEC_ID_OPUS, 0},
    };
    for (const auto &c : audio)
        EXPECT_EQ(ZMovie::audioCodecIdFromFFmpegCodecId(c.codec), c.id) << c.codec;
}

// Id 0 is a real entry with texts of its own, while an unknown id such as 12345 gives empty texts.
TEST(CodecIds, NamesAndDescriptions)
{
    EXPECT_EQ(codecShortName(130).toStdString(), "MP4V");
    EXPECT_EQ(codecShortName(400).toStdString(), "VC1");
    EXPECT_EQ(codecShortName(0).toStdString(), "etc.");
    EXPECT_EQ(codecShortName(12345).toStdString(), "");
    EXPECT_EQ(codecDescription(100).toStdString(), "MPEG-4 Part 2 Video");
    EXPECT_EQ(codecDescription(50600).toStdString(), "Dolby Digital (AC-3)");
    EXPECT_EQ(codecDescription(0).toStdString(), "Other codecs");
    EXPECT_EQ(codecDescription(12345).toStdString(), "");
}

// Every id, video and audio, has a text of its own, never its lookup key.
TEST(CodecIds, NoIdShowsItsDescriptionKey)
{
    int named = 0;
    for (int codecId = 0; codecId <= 53500; ++codecId) {
        const QString name = codecShortName(codecId);
        // An empty short name marks a number that is not in use as an id.
        if (name.isEmpty())
            continue;
        ++named;
        const QString description = codecDescription(codecId);
        EXPECT_FALSE(description.isEmpty()) << codecId;
        EXPECT_FALSE(description.endsWith(QLatin1String("DESC."))) << codecId << " " << description.toStdString();
    }
    // Keeps the loop from passing with names lost. The count includes id 0, and naming another id
    // in this range means raising it.
    EXPECT_EQ(named, 87);
}

namespace {

// A movie that records what its tracks tell it.
class RecordingMovie : public ZMovie {
public:
    // Counts the calls in place of the base class's own handling, so a test sees exactly how often
    // a track reported a change.
    void trackEnabled(ZTrack &) override { ++enabled; }
    void trackDisabled(ZTrack &) override { ++disabled; }
    int enabled = 0, disabled = 0;
};

}

// Mode 0 gives the display size and mode 1 the encoded size. Modes 2 to 5 keep the display width
// of 640 and divide it by a fixed ratio: 4:3 gives 480, 16:9 gives 360, 1.85 gives 345.946 and
// 2.35 gives 272.340.
TEST(ZMovieBase, AspectRatioModesUseSinglePrecisionRatios)
{
    const QString path = probeFiles[7].path();
    MovieInfo info;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, fileUrl(path), nullptr));
    RecordingMovie movie;
    ASSERT_TRUE(movie.initWithURL(fileUrl(path), info, false, nullptr));
    // Opening a movie does not work out this size; it stays empty until a mode is set.
    EXPECT_EQ(movie.adjustedSizeByAspectRatio(), QSizeF(0, 0));
    movie.setAspectRatio(0);
    EXPECT_EQ(movie.adjustedSizeByAspectRatio(), QSizeF(640, 480));
    movie.setAspectRatio(1);
    EXPECT_EQ(movie.adjustedSizeByAspectRatio(), QSizeF(720, 480));
    const struct {
        int mode;
        double height;
    } fixed[] = {{2, 480}, {3, 360}, {4, 345.946}, {5, 272.340}};
    for (const auto &c : fixed) {
        movie.setAspectRatio(c.mode);
        EXPECT_EQ(movie.adjustedSizeByAspectRatio().width(), 640);
        EXPECT_NEAR(movie.adjustedSizeByAspectRatio().height(), c.height, 1e-3) << c.mode;
    }
    // The height falls short of 480 by only about 0.00001, which the tolerance in the loop above
    // lets through, so a strict comparison is needed to see it.
    movie.setAspectRatio(2);
    // 4/3 in single precision is a little above 4/3.
    EXPECT_LT(movie.adjustedSizeByAspectRatio().height(), 480.0);
}

TEST(ZMovieBase, TracksTellTheirMovieOnceItIsSet)
{
    const QString path = probeFiles[1].path();
    MovieInfo info;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, fileUrl(path), nullptr));
    ZTrack &track = *info.videoTracks[0];
    // No movie is set yet, so this changes the track's state and is reported to nobody; the counts
    // of 1 below leave it out.
    track.setEnabled(true);
    EXPECT_TRUE(track.isEnabled());
    RecordingMovie movie;
    track.setMovie(&movie);
    track.setEnabled(false);
    track.setEnabled(true);
    EXPECT_EQ(movie.disabled, 1);
    EXPECT_EQ(movie.enabled, 1);
    EXPECT_TRUE(track.isEnabled());
}

// Three updates, two posts: 12 is new, the second 12 is not, and 20 is new again. The count is
// read straight after the updates with no wait, so the test relies on observers being called
// before indexedDurationUpdated returns.
TEST(ZMovieBase, AnEqualIndexedDurationPostsNothing)
{
    RecordingMovie movie;
    int posts = 0;
    ObserverRegistration observer(
        NotificationCenter::defaultCenter(),
        NotificationCenter::defaultCenter().addObserver(ZMovieIndexedDurationNotification, &movie,
                                                        [&](const Notification &) { ++posts; }));
    movie.indexedDurationUpdated(12);
    movie.indexedDurationUpdated(12);
    movie.indexedDurationUpdated(20);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(movie.indexedDuration(), 20);
}
