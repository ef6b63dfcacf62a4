/*
 * Picks the movie file a benchmark plays, generating the default one through ffmpegFixture.
 */
#include "support/BenchRecording.h"

#include "support/MovieFixtures.h"

#include <QStringList>

namespace TestSupport {

QString twoCameraRecording()
{
    const QStringList front{"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=60"};
    const QStringList rear{"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=60"};
    // The front camera is mapped first, so it is video stream 0 and gets 8 Mbit/s, the rear one 4.
    // A group of 30 pictures at 30 a second puts key frames at most one second apart.
    return ffmpegFixture("bench-two-cameras-60s.avi",
                         front + rear +
                             QStringList{"-map", "0", "-map", "1", "-c:v", "libx264", "-preset", "veryfast", "-g",
                                         "30", "-pix_fmt", "yuv420p", "-b:v:0", "8M", "-b:v:1", "4M"});
}

QString benchRecording(int argc, char **argv)
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]) : twoCameraRecording();
}

}
