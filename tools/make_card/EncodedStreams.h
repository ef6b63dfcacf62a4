#pragma once
// The picture and sound streams of a generated recording, encoded by the
// ffmpeg command and cut into the frames the recorder stores one per chunk.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct EncodedFrame {
    QByteArray data;        // one H.264 access unit (Annex B)
    bool keyFrame = false;  // holds an IDR picture
};

struct EncodedStreams {
    static constexpr int framesPerSecond = 30;
    static constexpr int soundRate = 8000;  // mono, 16-bit little-endian samples

    int frontWidth = 640, frontHeight = 360;
    int rearWidth = 480, rearHeight = 272;
    std::vector<EncodedFrame> front;
    std::vector<EncodedFrame> rear;
    QByteArray sound;
};

// Encodes `seconds` of both cameras, at the sizes `sizes` gives, and of
// sound; on failure returns nothing and sets `error`.
std::optional<EncodedStreams> encodeStreams(int seconds, const EncodedStreams &sizes, QString *error);
