// VobSub picture subtitles loaded through the controller: a set beside a
// recording, a set inside its archive, and a ".sub" that holds MicroDVD text.
#include "ControllerTestFixture.h"

#include "RarWriter.h"
#include "VobSubWriter.h"
#include "support/TestSupport.h"

#include <QFile>

namespace {

// Cues may still be arriving when the load returns a track; this bounds the wait for them in
// filled().
constexpr int kParseTimeoutMs = 30000;

// Events alternate between the streams: "en" gets those at 200 and 800 ms, "de" those at 500 and
// 1100 ms, two each. Each lasts 250 ms and starts 300 ms after the one before, so none overlap.
VobSubWriter::Set twoLanguageSet()
{
    VobSubWriter::Set set;
    set.palette[1] = 0xffffff;
    set.languages = {"en", "de"};
    for (uint32_t i = 0; i < 4; ++i) {
        VobSubWriter::Event event;
        event.stream = i % 2;
        event.startMs = 200 + i * 300;
        event.durationMs = 250;
        event.x = 40;
        event.y = 200;
        event.picture = VobSubWriter::glyphPicture(240, 36, i);
        set.events.push_back(std::move(event));
    }
    return set;
}

}

class VobSubLoadingTest : public ControllerTest {
protected:
    // Files that should load with the recording must be in the folder, under its base name, before
    // this is called.
    QString openClip()
    {
        const QString movie = folder.filePath("inf0_vob_083000_0001_key.avi");
        EXPECT_TRUE(QFile::copy(clip("subs", 2), movie));
        setDisplayPlaylist({movie});
        EXPECT_TRUE(controller->openCurrentPlaylistItem());
        return movie;
    }
    // Polls until each track holds at least the given number of cues, and gives false on timeout.
    // An empty list passes at once, so callers check the number of tracks first.
    static bool filled(const ZSubtitleList &tracks, int items)
    {
        return TestSupport::waitUntil(
            [&] {
                for (const ZSubtitlePtr &track : tracks)
                    if (track->itemCount() < items)
                        return false;
                return true;
            },
            kParseTimeoutMs);
    }

    QTemporaryDir folder;
};

TEST_F(VobSubLoadingTest, ARecordingOpensWithTheVobSubSetBesideIt)
{
    ASSERT_TRUE(VobSubWriter::writeSet(twoLanguageSet(), folder.filePath("inf0_vob_083000_0001_key").toStdString()));
    openClip();
    ASSERT_TRUE(controller->subtitles());
    const ZSubtitleList tracks = *controller->subtitles();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0]->type(), "VOBSUB");
    EXPECT_EQ(tracks[0]->name(), "en");
    EXPECT_EQ(tracks[1]->name(), "de");
    EXPECT_TRUE(tracks[0]->isEnabled());
    ASSERT_TRUE(filled(tracks, 2));
    ASSERT_TRUE(tracks[1]->itemAt(0)->image());
    // The first event of the second stream starts at 200 + 300 = 500 ms.
    EXPECT_FLOAT_EQ(tracks[1]->itemAt(0)->beginTime(), 0.5f);
}

TEST_F(VobSubLoadingTest, ArchiveAndTextSubFilesChooseTheirParsers)
{
    openClip();
    const VobSubWriter::Set set = twoLanguageSet();
    std::vector<uint64_t> positions;
    // Fills `positions` with the packet offsets that the index text needs, so it has to run before
    // indexText().
    std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    const std::string index = VobSubWriter::indexText(set, positions);
    const QString archive = folder.filePath("packed.rar");
    ASSERT_TRUE(RarWriter::writeFile(archive.toStdString(),
                                     RarWriter::storedArchive({{"packed.idx", {index.begin(), index.end()}},
                                                               {"packed.sub", std::move(packets)}})));
    ZError error;
    const auto fromArchive = controller->subtitleFromURL(QUrl::fromLocalFile(archive), -1, &error);
    ASSERT_TRUE(fromArchive);
    ASSERT_EQ(fromArchive->size(), 2u);
    EXPECT_EQ(fromArchive->front()->type(), "VOBSUB");
    EXPECT_TRUE(filled(*fromArchive, 2));

    const QString text = folder.filePath("micro.sub");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line gives the frame rate, 25, so frames 25 to 50 are seconds 1 to 2. The
    // extension is the same as a packet file's; the content has to decide the parser.
    file.write("{1}{1}25.000\n{25}{50}MicroDVD line\n");
    file.close();
    const auto fromText = controller->subtitleFromURL(QUrl::fromLocalFile(text), -1, &error);
    ASSERT_TRUE(fromText);
    ASSERT_EQ(fromText->size(), 1u);
    EXPECT_EQ(fromText->front()->name(), "MicroDVD");

    // A packet file without its index is not a set.
    const std::string lone = folder.filePath("lone").toStdString();
    // Writes both files of the set; removing the index then leaves a sound packet file alone, so
    // the error can only come from the missing index.
    ASSERT_TRUE(VobSubWriter::writeSet(set, lone));
    QFile::remove(QString::fromStdString(lone + ".idx"));
    EXPECT_FALSE(controller->subtitleFromURL(QUrl::fromLocalFile(QString::fromStdString(lone + ".sub")), -1, &error));
    EXPECT_EQ(error.code, 2);
}
