// Recordings written by make_card: the readers find what the generator put in,
// and FFmpeg plays both cameras for the length the index gives.
#include "Dashcam/GPRMC.h"
#include "Dashcam/RecordingReader.h"
#include "support/GeneratedCard.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr int seconds = TestSupport::shortCardSeconds;
constexpr int noFixSeconds = TestSupport::shortCardNoFixSeconds;

QString card()
{
    return TestSupport::shortCard.path();
}

// Plain file names sorted by name, without the folder.
QStringList recordings()
{
    return QDir(card()).entryList({"*.avi"}, QDir::Files, QDir::Name);
}

// A sentence's checksum is the XOR of the characters between "$" and "*", written as two hex
// digits after the star. For "$AB*03", 0x41 ^ 0x42 gives 0x03, so it holds. Without a leading "$"
// or any star the answer is false.
bool checksumHolds(const QString &sentence)
{
    const qsizetype star = sentence.indexOf('*');
    if (!sentence.startsWith('$') || star < 0)
        return false;
    unsigned sum = 0;
    for (qsizetype i = 1; i < star; ++i)
        sum ^= sentence[i].unicode();
    return sentence.mid(star + 1, 2).toUInt(nullptr, 16) == sum;
}

// Front and rear packets and the last decoding stamp of each, in stream time.
struct PlayedStreams {
    int packets[2] = {0, 0};
    bool stampsInOrder = true;
    double seconds[2] = {0, 0};
};

// Reads the whole file without decoding. A file that can't be opened or has fewer than three
// streams gives zero packets, which the comparison with the index then reports.
PlayedStreams play(const QString &path)
{
    PlayedStreams played;
    AVFormatContext *context = nullptr;
    if (avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return played;
    // Made only after a successful open; from here on every return closes the file.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> owner(context, [](AVFormatContext *c) { avformat_close_input(&c); });
    if (avformat_find_stream_info(context, nullptr) < 0 || context->nb_streams < 3)
        return played;
    std::unique_ptr<AVPacket, void (*)(AVPacket *)> packet(av_packet_alloc(), [](AVPacket *p) { av_packet_free(&p); });
    while (av_read_frame(context, packet.get()) >= 0) {
        const int stream = packet->stream_index;
        if (stream < 2) {
            // The stamp has to equal the number of packets seen before it in that stream: 0, 1, 2
            // and so on. One gap or repeat in either camera leaves the flag false for good.
            played.stampsInOrder &= packet->dts == played.packets[stream];
            ++played.packets[stream];
            // One is added because the last packet lasts a tick too: with a time base of 1/30,
            // stamp 29 ends at 1.0 s.
            played.seconds[stream] = double(packet->dts + 1) * av_q2d(context->streams[stream]->time_base);
        }
        av_packet_unref(packet.get());
    }
    return played;
}

}

TEST(GeneratedRecording, CardHoldsEveryKindAndASetupFile)
{
    ASSERT_FALSE(card().isEmpty());
    const QStringList names = recordings();
    ASSERT_EQ(names.size(), 6);
    QStringList kinds;
    for (const QString &name : names) {
        // The part before the first dot has to split at underscores into at least five pieces, of
        // which the first is the kind.
        EXPECT_GE(name.section('.', 0, 0).split('_').size(), 5) << name.toStdString();
        kinds << name.section('_', 0, 0);
    }
    kinds.sort();
    EXPECT_EQ(kinds, QStringList({"evt0", "inf0", "inf1", "man0", "par0", "par1"}));
    QFile setup(card() + "/setup.cfg");
    ASSERT_TRUE(setup.open(QIODevice::ReadOnly));
    const QByteArray bytes = setup.readAll();
    // Fatal, since the reads below go straight to offsets in these bytes.
    ASSERT_EQ(bytes.size(), 500);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 356), 18);  // Time_Zone
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 80), 50);   // Brightness
}

TEST(GeneratedRecording, ReadersFindFramesGpsAndGSensor)
{
    ASSERT_FALSE(card().isEmpty());
    for (const QString &name : recordings()) {
        SCOPED_TRACE(name.toStdString());
        const RecordingData data = RecordingReader::readRecording(card() + "/" + name);
        EXPECT_EQ(data.mFrameWithTotalTime, float(seconds));
        if (name.startsWith("par1")) {  // the recording written without index entries
            EXPECT_TRUE(data.idx00dc.empty());
            // Without index entries the frames turn up in data00dc instead, still 30 for each
            // second.
            EXPECT_EQ(data.data00dc.size(), size_t(seconds * 30));
            EXPECT_TRUE(data.gps.empty());
            // The checks below need index and GPS entries, which this recording doesn't give.
            continue;
        }
        EXPECT_EQ(data.idx00dc.size(), size_t(seconds * 30));
        // One GPS record a second. The loop indexes by second, so a wrong count has to end the
        // test here.
        ASSERT_EQ(data.gps.size(), size_t(seconds));
        for (int s = 0; s < seconds; ++s) {
            const GpsRecord &record = data.gps[size_t(s)];
            EXPECT_EQ(record.fourCC, "03st");
            // Each record belongs to the first frame of its second: second 3 has frame 90.
            EXPECT_EQ(record.frameNumber, s * 30);
            EXPECT_EQ(record.sentence.size(), 75);
            EXPECT_TRUE(checksumHolds(record.sentence)) << record.sentence.toStdString();
            // A fresh state for each record, so no value can be left over from the sentence
            // before.
            CurrentGpsState state;
            parsingGPRMC(record.sentence, state);
            // The first noFixSeconds records carry "V" and the rest "A"; position and speed are
            // checked only for the latter.
            EXPECT_EQ(state.mCurrGPSSignal, s < noFixSeconds ? "V" : "A");
            if (s >= noFixSeconds) {
                EXPECT_EQ(state.mCurrLatiHemi, "N");
                EXPECT_TRUE(state.mCurrLatitude.startsWith("37"));
                EXPECT_EQ(state.mCurrLongHemi, "E");
                EXPECT_TRUE(state.mCurrLongitude.startsWith("126"));
                // Holds both ways: parking recordings stand still, and the others have to show a
                // speed other than zero.
                EXPECT_EQ(state.mCurrVelocity.toDouble() == 0, name.startsWith("par"));
            }
        }
        // Ten samples a second.
        ASSERT_EQ(data.gSensor.size(), size_t(seconds * 10));
        for (const GSensorRecord &sample : data.gSensor) {
            EXPECT_EQ(sample.fourCC, "04st");
            // Allows 0.3 to 1.7 for z, while x has to stay between -1 and 1.
            EXPECT_NEAR(sample.z, 1.0, 0.7);
            EXPECT_LT(std::fabs(sample.x), 1.0);
        }
    }
}

TEST(GeneratedRecording, FfmpegPlaysBothCamerasForTheIndexedLength)
{
    ASSERT_FALSE(card().isEmpty());
    for (const QString &name : recordings()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = card() + "/" + name;
        const RecordingData data = RecordingReader::readRecording(path);
        // Takes the frame count from the index, or from data00dc for the recording that has no
        // index entries.
        const size_t frames = data.idx00dc.empty() ? data.data00dc.size() : data.idx00dc.size();
        const PlayedStreams played = play(path);
        EXPECT_EQ(size_t(played.packets[0]), frames);
        EXPECT_EQ(size_t(played.packets[1]), frames);
        EXPECT_TRUE(played.stampsInOrder);
        // The end of each camera's last packet has to match the length the reader worked out, so
        // player and reader agree on the frame rate too.
        EXPECT_DOUBLE_EQ(played.seconds[0], double(data.mFrameWithTotalTime));
        EXPECT_DOUBLE_EQ(played.seconds[1], double(data.mFrameWithTotalTime));
    }
}
