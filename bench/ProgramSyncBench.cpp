// Plays the flash-and-tone clips, at 8 kHz mono and at 48 kHz stereo, in the
// movie view of the real main window with SDL's audio (run it with
// SDL_AUDIODRIVER=disk under xvfb-run), seeks from 8.5 s to 10.5 s, and prints
// for each flash the time from the buffer swap that first shows it to the
// driver's take of the buffer holding its tone's first sample, and the spread
// of those offsets. The benchmark exports the GL swap functions and SDL's
// device opening, so it sees the program's calls to them: before each swap it
// reads the centre pixel of the frame, and it times each audio callback.
#include "Movie/ZMovie.h"
#include "Platform/HostClock.h"
#include "support/AudioClips.h"
#include "support/BenchMainWindow.h"
#include "support/InterposedFunction.h"
#include "support/MovieFixtures.h"
#include "support/TestSupport.h"

#include <QApplication>

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex eventsMutex;
std::vector<double> flashes;     // host seconds of the swaps that first show white
std::vector<double> toneStarts;  // host seconds: the take of the buffer, plus the first loud sample's place in it
bool frameWhite = false;
double lastLoud = -1e9;

double hostSeconds()
{
    return HostClock::system().nowSeconds();
}

template <typename Function>
Function glFunction(const char *name)
{
    return BenchSupport::interposedFunction<Function>(name, {"libGLX.so.0", "libGL.so.1", "libEGL.so.1"});
}

// The frame about to be shown is white at its centre: a flash starts.
void noteFrame()
{
    static const auto readPixels =
        glFunction<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *)>("glReadPixels");
    static const auto getIntegers = glFunction<void (*)(GLenum, GLint *)>("glGetIntegerv");
    GLint viewport[4] = {};
    getIntegers(GL_VIEWPORT, viewport);
    unsigned char pixel[4] = {};
    readPixels(viewport[0] + viewport[2] / 2, viewport[1] + viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const bool white = pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
    std::lock_guard lock(eventsMutex);
    if (white && !frameWhite)
        flashes.push_back(hostSeconds());
    frameWhite = white;
}

struct Callback {
    SDL_AudioCallback callback = nullptr;
    void *userdata = nullptr;
    int rate = 0, channels = 0;
};
Callback programCallback;

void timedCallback(void *, Uint8 *stream, int length)
{
    const double take = hostSeconds();
    programCallback.callback(programCallback.userdata, stream, length);
    const auto *samples = reinterpret_cast<const float *>(stream);
    const int count = length / int(sizeof(float));
    std::lock_guard lock(eventsMutex);
    for (int i = 0; i < count; i += programCallback.channels) {
        if (std::fabs(samples[i]) <= 0.1f)
            continue;
        // Sample times by the take of their buffer and their place in it.
        const double time = take + double(i / programCallback.channels) / programCallback.rate;
        if (time - lastLoud > 0.1)
            toneStarts.push_back(time);
        lastLoud = time;
    }
}

}

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static const auto real = glFunction<void (*)(Display *, GLXDrawable)>("glXSwapBuffers");
    noteFrame();
    real(display, drawable);
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    static const auto real = glFunction<EGLBoolean (*)(EGLDisplay, EGLSurface)>("eglSwapBuffers");
    noteFrame();
    return real(display, surface);
}

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char *device, int capture, const SDL_AudioSpec *desired,
                                                 SDL_AudioSpec *obtained, int changes)
{
    static const auto real =
        BenchSupport::interposedFunction<SDL_AudioDeviceID (*)(const char *, int, const SDL_AudioSpec *,
                                                               SDL_AudioSpec *, int)>("SDL_OpenAudioDevice",
                                                                                      {"libSDL2-2.0.so.0"});
    if (capture || desired->format != AUDIO_F32SYS)
        return real(device, capture, desired, obtained, changes);
    SDL_AudioSpec timed = *desired;
    programCallback = {desired->callback, desired->userdata, desired->freq, desired->channels};
    timed.callback = timedCallback;
    // The program asks for its format exactly; the driver may not change it.
    return real(device, capture, &timed, obtained, 0);
}

namespace {

// Tone take - flash for each flash from `from` host seconds on, with the
// nearest tone start (none farther than 0.3 s).
std::vector<double> offsetsSince(double from, double until)
{
    std::lock_guard lock(eventsMutex);
    std::vector<double> offsets;
    for (const double flash : flashes) {
        if (flash < from || flash >= until)
            continue;
        double best = 1e9;
        for (const double tone : toneStarts)
            if (std::fabs(tone - flash) < std::fabs(best))
                best = tone - flash;
        if (std::fabs(best) <= 0.3)
            offsets.push_back(best);
    }
    return offsets;
}

bool playClip(AppController &controller, const QString &clip, const char *name)
{
    controller.openFiles({clip}, Playlist::InsertFileAlone);
    controller.openCurrentPlaylistItem();
    const double start = hostSeconds();
    const auto timeReaches = [&](float time) {
        return TestSupport::waitUntil(
            [&] { return controller.movie() && controller.movie()->rate() > 0 && controller.movie()->currentTime() >= time; },
            60000);
    };
    if (!timeReaches(8.5f))
        return false;
    const double seek = hostSeconds();
    controller.gotoTime(10.5f);
    if (!timeReaches(13.2f))
        return false;
    const double end = hostSeconds();
    controller.pause();
    const std::vector<double> before = offsetsSince(start, seek), after = offsetsSince(seek, end);
    std::vector<double> all = before;
    all.insert(all.end(), after.begin(), after.end());
    std::printf("%s:", name);
    for (const double offset : before)
        std::printf(" %+6.1f", offset * 1000);
    std::printf(" ms before the seek,");
    for (const double offset : after)
        std::printf(" %+6.1f", offset * 1000);
    std::printf(" ms after it");
    if (all.size() != 3) {
        std::printf(" (%zu flashes with their tones of 3)\n", all.size());
        return false;
    }
    const auto [low, high] = std::minmax_element(all.begin(), all.end());
    std::printf("; spread %.1f ms\n", (*high - *low) * 1000);
    return true;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString mono = AudioClips::shortFlashToneClip(8000);
    const QString stereo = TestSupport::ffmpegFixture(
        "flash-tone-48000-stereo.avi",
        {"-i", AudioClips::shortFlashToneClip(48000), "-c:v", "copy", "-c:a", "pcm_s16le", "-ac", "2"});
    if (mono.isEmpty() || stereo.isEmpty()) {
        std::fprintf(stderr, "the flash-and-tone clips could not be made (is ffmpeg installed?)\n");
        return 1;
    }
    std::printf("SDL audio driver: %s; offsets are tone take - flash swap\n", qgetenv("SDL_AUDIODRIVER").constData());
    BenchSupport::BenchMainWindow program(app);
    AppController &controller = program.controller();
    bool played = playClip(controller, mono, "8 kHz mono   ");
    played = playClip(controller, stereo, "48 kHz stereo") && played;
    controller.closeMovie();
    return played ? 0 : 1;
}
