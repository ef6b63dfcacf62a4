/*
 * Checks how AC-3 and DTS frames are wrapped into fixed-size IEC 61937 bursts: an 8-byte header of
 * four 16-bit words, the frame, then zeros. Two tests pack whole streams through packAll, which
 * takes either packer by function pointer, and compare the result with ffmpeg's spdif output. The
 * others build frames by hand and read the header words back with wordAt, for little-endian and
 * big-endian devices, and try the sizes at which a packer must return 0.
 */
#include "Movie/Iec61937Burst.h"
#include "support/PassThroughClips.h"

#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A file that cannot be opened gives an empty array, not a failure here; it is left to the
// caller's comparison to show it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Packer = size_t (*)(const uint8_t *, size_t, bool, uint8_t *);

// Every packet wrapped for a little-endian device, one burst after the other.
QByteArray packAll(const std::vector<QByteArray> &packets, Packer pack, size_t burstBytes)
{
    QByteArray out;
    // One buffer serves all packets, so a packer that left the tail unwritten would leak bytes of
    // the packet before into the output.
    std::vector<uint8_t> burst(burstBytes);
    for (const QByteArray &packet : packets) {
        // A refused packet has size 0 and appends nothing, so it shows as output shorter than the
        // reference.
        const size_t size = pack(reinterpret_cast<const uint8_t *>(packet.constData()), size_t(packet.size()), false,
                                 burst.data());
        out.append(reinterpret_cast<const char *>(burst.data()), qsizetype(size));
    }
    return out;
}

// Reads a header word in the device's byte order: the bytes 72 F8 are 0xF872 for a little-endian
// device, F8 72 for a big-endian one.
uint16_t wordAt(const std::vector<uint8_t> &burst, size_t offset, bool bigEndian = false)
{
    return bigEndian ? uint16_t(burst[offset] << 8 | burst[offset + 1])
                     : uint16_t(burst[offset + 1] << 8 | burst[offset]);
}

}

TEST(Iec61937Burst, Ac3BurstsEqualFfmpegSpdifByteForByte)
{
    const QString reference = PassThroughClips::ac3Spdif();
    ASSERT_FALSE(reference.isEmpty());
    const std::vector<QByteArray> packets = PassThroughClips::audioPackets(PassThroughClips::ac3Movie());
    // Guards against a comparison of next to nothing, should the packets not be read.
    ASSERT_GT(packets.size(), 50u);
    const QByteArray expected = readAll(reference);
    const QByteArray ours = packAll(packets, &Iec61937::packAc3, Iec61937::ac3BurstBytes);
    ASSERT_EQ(ours.size(), expected.size());
    EXPECT_TRUE(ours == expected);
}

TEST(Iec61937Burst, DtsBurstsEqualFfmpegSpdifByteForByteAndDtsHdSendsItsCore)
{
    const QString reference = PassThroughClips::dtsSpdif();
    ASSERT_FALSE(reference.isEmpty());
    const std::vector<QByteArray> packets = PassThroughClips::audioPackets(PassThroughClips::dtsMovie());
    ASSERT_GT(packets.size(), 50u);
    const QByteArray expected = readAll(reference);
    ASSERT_EQ(packAll(packets, &Iec61937::packDts, Iec61937::dtsBurstBytes), expected);

    // DTS-HD packets: each core followed by an extension substream, which
    // makes every packet longer than a type I burst can carry.
    std::vector<QByteArray> hd;
    for (const QByteArray &core : packets) {
        QByteArray packet = core + QByteArray("\x64\x58\x20\x25", 4) + QByteArray(2000, '\x5A');
        ASSERT_GT(packet.size(), qsizetype(Iec61937::maxDtsFrameBytes));
        // The size has to come from the core's own header, since the packet is 2004 bytes longer
        // than its core.
        EXPECT_EQ(Iec61937::dtsCoreSize(reinterpret_cast<const uint8_t *>(packet.constData()), size_t(packet.size())),
                  size_t(core.size()));
        hd.push_back(packet);
    }
    // The expected bytes are those of the plain DTS stream, so the extension must be dropped
    // without a trace in header or padding.
    EXPECT_TRUE(packAll(hd, &Iec61937::packDts, Iec61937::dtsBurstBytes) == expected);
}

TEST(Iec61937Burst, Ac3BurstLayout)
{
    std::vector<uint8_t> frame(1792);
    // Neighbouring bytes differ (1, 8, 15 and so on), so a swapped pair cannot pass for an
    // unswapped one.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint8_t(i * 7 + 1);
    // The mode is the low three bits of this byte: 0xF8 ends in 000, and 0x0D below ends in 101,
    // which is 5.
    frame[5] = 0xF8;  // bitstream mode 0
    // The filler is not zero, so the zeros counted after the frame must have been written by the
    // packer.
    std::vector<uint8_t> burst(Iec61937::ac3BurstBytes, 0xEE);
    ASSERT_EQ(Iec61937::packAc3(frame.data(), frame.size(), false, burst.data()), 6144u);
    EXPECT_EQ(wordAt(burst, 0), 0xF872);
    EXPECT_EQ(wordAt(burst, 2), 0x4E1F);
    EXPECT_EQ(wordAt(burst, 4), 0x0001);
    // The length is given in bits: 1792 * 8 = 14336 = 0x3800.
    EXPECT_EQ(wordAt(burst, 6), 0x3800);
    EXPECT_EQ(burst[8], frame[1]) << "words swapped for a little-endian device";
    EXPECT_EQ(burst[9], frame[0]);
    // Padding fills the rest of the burst: 6144 - 8 - 1792 = 4344.
    EXPECT_EQ(std::count(burst.begin() + 8 + 1792, burst.end(), 0), 4344);

    frame[5] = 0x0D;  // bitstream mode 5
    ASSERT_EQ(Iec61937::packAc3(frame.data(), frame.size(), true, burst.data()), 6144u);
    EXPECT_EQ(wordAt(burst, 0, true), 0xF872);
    // The bitstream mode sits in the high byte above data type 1, so mode 5 gives 0x0501.
    EXPECT_EQ(wordAt(burst, 4, true), 0x0501);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), burst.begin() + 8)) << "unchanged for a big-endian device";
}

TEST(Iec61937Burst, DtsByteOrderFollowsTheStreamAndTheDevice)
{
    // 0x7F and 0x1F begin big-endian DTS streams, 0xFE and 0xFF little-endian ones. Bytes are
    // swapped just when stream and device disagree; a first byte of no known order, 0x42, is
    // passed on unchanged to either device.
    const struct {
        uint8_t first;
        bool bigEndianDevice;
        bool swapped;
    } cases[] = {
        {0x7F, false, true}, {0x1F, false, true}, {0xFE, false, false}, {0xFF, false, false},
        {0x7F, true, false}, {0xFE, true, true},  {0x42, false, false}, {0x42, true, false},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> frame(1000);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = uint8_t(i + 3);
        frame[0] = c.first;
        std::vector<uint8_t> burst(Iec61937::dtsBurstBytes);
        ASSERT_EQ(Iec61937::packDts(frame.data(), frame.size(), c.bigEndianDevice, burst.data()), 2048u);
        EXPECT_EQ(wordAt(burst, 4, c.bigEndianDevice), 11);
        // 1000 bytes are 8000 bits; the padding checked below is 2048 - 8 - 1000 = 1040 bytes.
        EXPECT_EQ(wordAt(burst, 6, c.bigEndianDevice), 8000);
        EXPECT_EQ(burst[8], c.swapped ? frame[1] : frame[0]) << int(c.first) << " " << c.bigEndianDevice;
        EXPECT_EQ(burst[9], c.swapped ? frame[0] : frame[1]);
        EXPECT_EQ(std::count(burst.begin() + 1008, burst.end(), 0), 1040);
    }
}

TEST(Iec61937Burst, FramesNoBurstCarriesAreRefused)
{
    std::vector<uint8_t> burst(Iec61937::ac3BurstBytes, 0xEE);
    // 6137 is one byte more than fits, as 6144 - 8 = 6136. The filler 0x0B also holds no DTS sync
    // word.
    std::vector<uint8_t> frame(6137, 0x0B);
    EXPECT_EQ(Iec61937::packAc3(frame.data(), 6137, false, burst.data()), 0u);
    EXPECT_EQ(Iec61937::packAc3(frame.data(), 6136, false, burst.data()), 6144u);
    EXPECT_EQ(Iec61937::packAc3(frame.data(), 0, false, burst.data()), 0u);
    // A DTS packet over a type I burst without a readable core, and one whose
    // core says it is longer than the packet or the burst.
    EXPECT_EQ(Iec61937::packDts(frame.data(), 2041, false, burst.data()), 0u);
    frame[0] = 0x7F, frame[1] = 0xFE, frame[2] = 0x80, frame[3] = 0x01;
    // The 14-bit size field takes the low two bits of byte 5, all of byte 6 and the high four of
    // byte 7: 0x3FFF, and the core is one byte longer than that.
    frame[5] = 0x0F, frame[6] = 0xFF, frame[7] = 0xF0;  // core of 16384 bytes
    EXPECT_EQ(Iec61937::packDts(frame.data(), 3000, false, burst.data()), 0u);
    // A packet that fits the burst whole is packed even though its core claims 16384 bytes.
    EXPECT_EQ(Iec61937::packDts(frame.data(), 2040, false, burst.data()), 2048u);
    EXPECT_EQ(Iec61937::dtsCoreSize(frame.data(), 9), 0u);
}
