#pragma once
// Assembles a recording in the recorder's AVI layout: headers in the first
// 4096 bytes, the movie list at 4096 with unpadded chunks ("00dc" front
// camera, "01dc" rear camera, "02wb" sound, "03st" GPS, "04st" G-sensor),
// and a 1 MiB index chunk that ends the file.
#include "EncodedStreams.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct RecordingPlan {
    const EncodedStreams *streams = nullptr;
    int seconds = 0;
    std::vector<QByteArray> sentences;              // one RMC sentence per second
    std::vector<std::array<float, 3>> gSensor;      // gSensorPerSecond samples per second
    bool withIndexEntries = true;                   // false: the index chunk holds none
};

constexpr int gSensorPerSecond = 10;

// The whole file, or nothing with `error` set when the plan does not fit the
// recorder's index.
std::optional<QByteArray> recorderAvi(const RecordingPlan &plan, QString *error);
