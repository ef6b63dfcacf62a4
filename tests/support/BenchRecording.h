#pragma once
// The recording the benchmarks play: 60 seconds of a two-camera dashcam
// file, H.264 front camera 1920x1080 and rear camera 1280x720 at 30 pictures
// a second, made once by ffmpeg and cached in the fixture folder.
#include <QString>

namespace TestSupport {

// The path of the recording; empty when ffmpeg failed.
QString twoCameraRecording();
// The file a benchmark plays: the one its command line names, else the
// recording above.
QString benchRecording(int argc, char **argv);

}
