#include "support/AudioClips.h"

#include "support/MovieFixtures.h"

namespace AudioClips {

namespace {

const QString flashVideo = QString("color=c=black:s=64x48:r=30:d=32,"
                                   "drawbox=t=fill:c=white:enable='eq(mod(n\\,%1)\\,%2)'")
                               .arg(int(flashPeriod * 30))
                               .arg(int(firstFlash * 30));
const QString flashAudio = QString("aevalsrc='if(gte(mod(t\\,%1)\\,%2)*lt(mod(t\\,%1)\\,%3)\\,"
                                   "%4*cos(2*PI*1000*t)\\,0)':s=48000:d=32")
                               .arg(flashPeriod)
                               .arg(firstFlash)
                               .arg(firstFlash + 0.5)
                               .arg(toneAmplitude);
const TestSupport::FfmpegFixture flashTone("flash-tone.avi",
                                           {"-f", "lavfi", "-i", flashVideo, "-f", "lavfi", "-i", flashAudio,
                                            "-c:v", "mpeg4", "-q:v", "5", "-g", "30", "-c:a", "pcm_s16le"});

const QString sineTone =
    QString("aevalsrc='%1*sin(2*PI*1000*t)|%1*sin(2*PI*1000*t)':s=44100:d=3").arg(toneAmplitude);
const TestSupport::FfmpegFixture sine("sine-aac.mp4", {"-f", "lavfi", "-i", "color=c=gray:s=64x48:r=30:d=3", "-f",
                                                       "lavfi", "-i", sineTone, "-c:v", "mpeg4", "-c:a", "aac",
                                                       "-b:a", "192k"});

}

QString flashToneClip()
{
    return flashTone.path();
}

QString sineClip()
{
    return sine.path();
}

}
