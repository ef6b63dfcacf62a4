/*
 * Runs ffmpeg once for each of the two cameras and once for the sound, and returns the results in
 * one EncodedStreams. Pictures come back as an H.264 byte stream that is cut into one frame per
 * access unit and counted; sound comes back as raw samples. The first step that fails ends the run
 * with its message in error, and nothing partial is returned.
 */
#include "EncodedStreams.h"

#include <QProcess>
#include <QStringList>

namespace {

std::optional<QByteArray> runFfmpeg(const QStringList &arguments, QString *error)
{
    QProcess process;
    // The closing "-" sends the result to standard output, and the log level keeps standard error
    // to messages fit for error.
    process.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-nostdin"} + arguments + QStringList{"-"});
    if (!process.waitForStarted() || !process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = "ffmpeg " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAllStandardError()).trimmed()
                 + process.errorString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Cuts an Annex B stream at its access unit delimiters (NAL type 9), which
// the encoder is asked to write before every picture.
std::vector<EncodedFrame> splitAccessUnits(const QByteArray &stream)
{
    // The length is given because the pattern starts with zero bytes, where a C string would end.
    static const QByteArray delimiter("\x00\x00\x00\x01\x09", 5);
    std::vector<EncodedFrame> frames;
    qsizetype start = stream.indexOf(delimiter);
    while (start >= 0) {
        const qsizetype next = stream.indexOf(delimiter, start + delimiter.size());
        EncodedFrame frame;
        frame.data = stream.mid(start, next < 0 ? -1 : next - start);
        for (qsizetype i = 0; i + 4 < frame.data.size(); ++i) {
            // Looks for a start code followed by a NAL of type 5, an IDR slice: 0x65 & 0x1f is 5.
            // The three-byte pattern also matches the tail of a four-byte start code.
            if (frame.data[i] == 0 && frame.data[i + 1] == 0 && frame.data[i + 2] == 1 && (frame.data[i + 3] & 0x1f) == 5) {
                frame.keyFrame = true;
                break;
            }
        }
        frames.push_back(std::move(frame));
        start = next;
    }
    return frames;
}

std::optional<std::vector<EncodedFrame>> encodePicture(const QString &source, int seconds, QString *error)
{
    // Without B-frames the stream is in display order; -g 30 caps the key frame distance at 30
    // pictures, one second; aud=1 writes the delimiters that splitAccessUnits() cuts at.
    const std::optional<QByteArray> stream = runFfmpeg(
        {"-f", "lavfi", "-i", source, "-t", QString::number(seconds), "-c:v", "libx264", "-preset", "veryfast", "-crf",
         "30", "-pix_fmt", "yuv420p", "-g", "30", "-bf", "0", "-x264-params", "aud=1", "-f", "h264"},
        error);
    if (!stream)
        return std::nullopt;
    std::vector<EncodedFrame> frames = splitAccessUnits(*stream);
    if (frames.size() != size_t(seconds * EncodedStreams::framesPerSecond)) {
        *error = QString("ffmpeg gave %1 pictures for %2 s").arg(frames.size()).arg(seconds);
        return std::nullopt;
    }
    return frames;
}

}

std::optional<EncodedStreams> encodeStreams(int seconds, const EncodedStreams &sizes, QString *error)
{
    EncodedStreams streams = sizes;
    const auto picture = [&](const char *pattern, int width, int height) {
        return encodePicture(QString("%1=size=%2x%3:rate=%4").arg(pattern).arg(width).arg(height).arg(EncodedStreams::framesPerSecond),
                             seconds, error);
    };
    std::optional<std::vector<EncodedFrame>> front = picture("testsrc2", streams.frontWidth, streams.frontHeight);
    if (!front)
        return std::nullopt;
    std::optional<std::vector<EncodedFrame>> rear = picture("testsrc", streams.rearWidth, streams.rearHeight);
    if (!rear)
        return std::nullopt;
    std::optional<QByteArray> sound = runFfmpeg({"-f", "lavfi", "-i",
                                                 QString("sine=frequency=440:sample_rate=%1").arg(EncodedStreams::soundRate),
                                                 "-t", QString::number(seconds), "-ac", "1", "-f", "s16le"},
                                                error);
    if (!sound)
        return std::nullopt;
    streams.front = std::move(*front);
    streams.rear = std::move(*rear);
    streams.sound = std::move(*sound);
    // Cuts or zero-pads to the exact length: 60 s is 60 * 8000 * 2 = 960000 bytes.
    streams.sound.resize(qsizetype(seconds) * EncodedStreams::soundRate * 2, '\0');
    return streams;
}
