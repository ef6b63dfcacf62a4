// The first steps of an open begun ahead of it: what they hand over is what
// the open would have read itself.
#include "Movie/ZMovie.h"
#include "MovieOpenPreparation.h"
#include "support/GeneratedCard.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A recording of the short card with index entries, and so GPS and
// G-sensor data.
QString indexedRecording()
{
    const QString card = TestSupport::shortCard.path();
    for (const QString &name : QDir(card).entryList({"*.avi"}, QDir::Files, QDir::Name)) {
        const QString path = card + "/" + name;
        if (!RecordingReader::readRecording(path).gps.empty())
            return path;
    }
    return {};
}

}

TEST(MovieOpenPreparation, HandsOverTheRecordingsDataAndTheProbe)
{
    const QString path = indexedRecording();
    ASSERT_FALSE(path.isEmpty());
    MovieOpenPreparation preparation(QUrl::fromLocalFile(path));
    preparation.wait();

    const RecordingData expected = RecordingReader::readRecording(path);
    const RecordingData data = preparation.takeRecording();
    EXPECT_EQ(data.mFrameWithTotalTime, expected.mFrameWithTotalTime);
    EXPECT_EQ(data.gps.size(), expected.gps.size());
    EXPECT_EQ(data.gSensor.size(), expected.gSensor.size());
    EXPECT_EQ(data.idx00dc.size(), expected.idx00dc.size());

    MovieInfo direct;
    ASSERT_TRUE(ZMovie::getMovieInfo(direct, QUrl::fromLocalFile(path), nullptr));
    ASSERT_TRUE(preparation.probed());
    const MovieInfo info = preparation.takeInfo();
    EXPECT_TRUE(info.formatContext);
    EXPECT_EQ(info.videoTracks.size(), direct.videoTracks.size());
    EXPECT_EQ(info.audioTracks.size(), direct.audioTracks.size());
    EXPECT_EQ(info.duration, direct.duration);
    EXPECT_EQ(info.fileSize, direct.fileSize);
}

TEST(MovieOpenPreparation, AMissingFileGivesTheProbesErrorAndNoData)
{
    const QTemporaryDir folder;
    MovieOpenPreparation preparation(QUrl::fromLocalFile(folder.path() + "/gone.avi"));
    preparation.wait();
    EXPECT_FALSE(preparation.probed());
    EXPECT_TRUE(preparation.probeError().is(ZMovie::errorDomain, 1));
    EXPECT_EQ(preparation.takeRecording().mFrameWithTotalTime, 0);
}
