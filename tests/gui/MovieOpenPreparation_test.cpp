// The steps of an open begun ahead of it: what they hand over is what the
// open would have read and opened itself.
#include "Movie/ZMovie.h"
#include "Movie/ZMovieClass.h"
#include "Dashcam/RecordingReader.h"
#include "MovieOpenPreparation.h"
#include "support/GeneratedCard.h"
#include "support/HandedRecords.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A recording of the short card with index entries, and so GPS and
// G-sensor data.
QString indexedRecording()
{
    const QString card = TestSupport::shortCard.path();
    // Sorting by name makes the choice repeatable: the first recording in name order whose read
    // yields GPS records is used on every run.
    for (const QString &name : QDir(card).entryList({"*.avi"}, QDir::Files, QDir::Name)) {
        const QString path = card + "/" + name;
        if (!RecordingReader::readRecording(path).gps.empty())
            return path;
    }
    // Reached when the card has no AVI file or none with GPS records. The tests assert that the
    // path is not empty before they use it.
    return {};
}

// Probes the file and opens it with the FFmpeg engine, as the controller's
// opener does for a recording.
std::unique_ptr<ZMovie> openWithFFmpeg(const QUrl &url, MovieOpenCancel &cancel, ZError *error, QString *madeBy)
{
    MovieInfo info;
    ZMovie::ProbeLimits limits;
    // The limits keep only a pointer to the flag, so the cancel object has to outlive the probe.
    // Raising the flag from elsewhere is how a probe under way learns that it is no longer wanted.
    limits.cancel = &cancel.flag();
    if (!ZMovie::getMovieInfo(info, url, error, limits))
        return nullptr;
    std::unique_ptr<ZMovie> movie = movieClassNamed("FFmpeg")->make();
    if (!movie->initWithURL(url, info, false, error)) {
        // A movie whose opening failed is still cleaned up before the pointer destroys it. The
        // name in madeBy is set only on success, so a failed open leaves it as the caller had it.
        movie->cleanup();
        return nullptr;
    }
    *madeBy = "FFmpeg";
    return movie;
}

MovieOpenPreparation::Opener ffmpegOpener(const QUrl &url)
{
    // The URL is captured by value because the opener is called after this function has returned,
    // when a reference to its parameter could dangle.
    return [url](MovieOpenCancel &cancel, ZError *error, QString *madeBy) {
        return openWithFFmpeg(url, cancel, error, madeBy);
    };
}

}

TEST(MovieOpenPreparation, HandsOverTheRecordingsDataAndTheOpenedMovie)
{
    const QString path = indexedRecording();
    ASSERT_FALSE(path.isEmpty());
    const QUrl url = QUrl::fromLocalFile(path);
    MovieOpenPreparation preparation({url, QString(), false, true}, ffmpegOpener(url));
    preparation.wait();

    // Read straight from the file, independently of the preparation, to give the values that the
    // handed-over data must match.
    const RecordingData expected = RecordingReader::readRecording(path);
    const std::unique_ptr<RecordingDataReading> reading = preparation.takeRecordingReading();
    ASSERT_TRUE(reading);
    const RecordingData data = reading->takeIndex();
    EXPECT_EQ(data.mFrameWithTotalTime, expected.mFrameWithTotalTime);
    EXPECT_EQ(data.idx00dc.size(), expected.idx00dc.size());
    // The GPS and G-sensor records come from the same reading object, after its index has been
    // taken.
    const std::optional<TestSupport::HandedRecords> records = TestSupport::recordsHandedBy(*reading);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->gps.size(), expected.gps.size());
    EXPECT_EQ(records->gSensor.size(), expected.gSensor.size());

    MovieInfo direct;
    ASSERT_TRUE(ZMovie::getMovieInfo(direct, url, nullptr));
    const std::unique_ptr<ZMovie> movie = preparation.takeMovie();
    ASSERT_TRUE(movie) << preparation.openError().description.toStdString();
    EXPECT_EQ(preparation.madeBy(), "FFmpeg");
    EXPECT_EQ(movie->url(), url);
    EXPECT_EQ(movie->videoTracks().size(), direct.videoTracks.size());
    EXPECT_EQ(movie->audioTracks().size(), direct.audioTracks.size());
    EXPECT_EQ(movie->duration(), direct.duration);
    EXPECT_EQ(movie->fileSize(), direct.fileSize);
    // Taking the movie passes its ownership to the test, which therefore has to clean it up
    // itself.
    movie->cleanup();
}

TEST(MovieOpenPreparation, AMissingFileGivesTheProbesErrorAndNoData)
{
    const QTemporaryDir folder;
    // The folder exists but the file does not, so the probe fails and the opener returns before it
    // makes an engine.
    const QUrl url = QUrl::fromLocalFile(folder.path() + "/gone.avi");
    MovieOpenPreparation preparation({url, QString(), false, true}, ffmpegOpener(url));
    preparation.wait();
    EXPECT_FALSE(preparation.takeMovie());
    EXPECT_TRUE(preparation.openError().is(ZMovie::errorDomain, 1));
    // A reading is handed over even for a missing file; its index is simply empty, with a total
    // time of 0.
    EXPECT_EQ(preparation.takeRecordingReading()->takeIndex().mFrameWithTotalTime, 0);
}

// A preparation nobody takes, or one a newer preparation supersedes, is
// cancelled and its movie ended without the caller waiting for it.
TEST(MovieOpenPreparation, ASupersededPreparationIsCancelled)
{
    const QString path = indexedRecording();
    ASSERT_FALSE(path.isEmpty());
    const QUrl url = QUrl::fromLocalFile(path);
    auto first = std::make_unique<MovieOpenPreparation>(MovieOpenRequest{url, QString(), false}, ffmpegOpener(url));
    // Fetched before the first preparation is moved into the second; the shared pointer keeps the
    // cancel object readable whatever becomes of its preparation.
    const std::shared_ptr<MovieOpenCancel> firstCancel = first->cancel();
    MovieOpenPreparation second({url, QString(), false}, ffmpegOpener(url), std::move(first));
    // Checked before the wait: constructing the second preparation is enough to cancel the first,
    // while the second's own flag stays down.
    EXPECT_TRUE(firstCancel->isCancelled());
    second.wait();
    EXPECT_FALSE(second.cancel()->isCancelled());
    const std::unique_ptr<ZMovie> movie = second.takeMovie();
    ASSERT_TRUE(movie);
    movie->cleanup();
}
