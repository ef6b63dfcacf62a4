// Plays the flash-and-tone clips, at 8 kHz mono and at 48 kHz stereo, in the
// movie view of the real main window with SDL's audio (run it with
// SDL_AUDIODRIVER=disk under xvfb-run), seeks from 8.5 s to 10.5 s, and prints
// for each flash the time from the buffer swap that first shows it to the
// driver's take of the buffer holding its tone's first sample, and the spread
// of those offsets. The benchmark exports the GL swap functions and SDL's
// device opening, so it sees the program's calls to them: before each swap of
// a movie view's surface it reads the centre pixel of the frame, timed when
// the swap returns (the frame is then on the screen), and it times each
// audio callback.
//
// Then the sound start: clips whose picture is white while their tone plays
// (two seconds of each four, from the start) are opened, seeked from a black
// part into a white one, and previewed in the full-screen navigation and
// played full size with Return (typed through the X server); for each, the
// time from the first white swap to the driver's take of the first tone.
#include "AppController.h"
#include "Interface/FullNavView.h"
#include "Interface/FullScreener.h"
#include "Interface/FullWindow.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/HostClock.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "support/AudioClips.h"
#include "support/BenchMainWindow.h"
#include "support/InterposedFunction.h"
#include "support/MovieFixtures.h"
#include "support/TestSupport.h"
#include "support/XKeys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QWindow>

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <tuple>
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

// Whether the frame about to be shown is white at its centre.
bool frameIsWhite()
{
    static const auto readPixels =
        glFunction<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *)>("glReadPixels");
    static const auto getIntegers = glFunction<void (*)(GLenum, GLint *)>("glGetIntegerv");
    GLint viewport[4] = {};
    getIntegers(GL_VIEWPORT, viewport);
    unsigned char pixel[4] = {};
    readPixels(viewport[0] + viewport[2] / 2, viewport[1] + viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
}

// A frame was shown (its swap has returned): a white one after others starts a flash.
void noteFrame(bool white)
{
    const double shown = hostSeconds();
    std::lock_guard lock(eventsMutex);
    if (white && !frameWhite)
        flashes.push_back(shown);
    frameWhite = white;
}

struct Callback {
    SDL_AudioCallback callback = nullptr;
    void *userdata = nullptr;
    int rate = 0, channels = 0;
};
// The program's callback of each device opened: a device may still play
// while the next movie opens its own.
std::vector<std::unique_ptr<Callback>> programCallbacks;

void timedCallback(void *userdata, Uint8 *stream, int length)
{
    const Callback &programCallback = *static_cast<const Callback *>(userdata);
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

namespace {

// Whether the swap shows a movie view's surface, not a window of widgets
// (such as the full-screen navigation, whose previews may be white too). The
// view swaps on a thread of its own: only the swapping thread's current
// context is read, which tells the surface it draws on.
bool isMovieSurface()
{
    const QOpenGLContext *context = QOpenGLContext::currentContext();
    const QSurface *surface = context ? context->surface() : nullptr;
    return surface && surface->surfaceClass() == QSurface::Window
           && static_cast<const QWindow *>(surface)->inherits("QOpenGLWindow");
}

}

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static const auto real = glFunction<void (*)(Display *, GLXDrawable)>("glXSwapBuffers");
    if (!isMovieSurface()) {
        real(display, drawable);
        return;
    }
    // The frame is on the screen once the swap has copied it there, which
    // takes long for a large window.
    const bool white = frameIsWhite();
    real(display, drawable);
    noteFrame(white);
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    static const auto real = glFunction<EGLBoolean (*)(EGLDisplay, EGLSurface)>("eglSwapBuffers");
    const bool white = frameIsWhite();
    const EGLBoolean swapped = real(display, surface);
    noteFrame(white);
    return swapped;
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
    timed.callback = timedCallback;
    {
        std::lock_guard lock(eventsMutex);
        programCallbacks.push_back(
            std::make_unique<Callback>(Callback{desired->callback, desired->userdata, desired->freq, desired->channels}));
        timed.userdata = programCallbacks.back().get();
    }
    // The program asks for its format exactly; the driver may not change it.
    return real(device, capture, &timed, obtained, 0);
}

namespace {

// Tone take - flash for each flash from `from` host seconds on, with the
// nearest tone start (none farther than 0.3 s: such a flash goes into
// `unmatched` with its nearest tone).
std::vector<double> offsetsSince(double from, double until, std::vector<double> *unmatched)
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
        else
            unmatched->push_back(best);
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
    std::vector<double> unmatched;
    const std::vector<double> before = offsetsSince(start, seek, &unmatched),
                              after = offsetsSince(seek, end, &unmatched);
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
        // A busy display may drop a flash's pictures: told apart from a tone
        // that is missing.
        std::printf(" (%zu flashes seen of 3, %zu with their tones", all.size() + unmatched.size(), all.size());
        for (const double offset : unmatched)
            std::printf("; the nearest tone of another %+.0f ms", offset * 1000);
        std::printf(")\n");
        return false;
    }
    const auto [low, high] = std::minmax_element(all.begin(), all.end());
    std::printf("; spread %.1f ms\n", (*high - *low) * 1000);
    return true;
}

// The movie plays on past `time`.
bool waitForPlayTime(AppController &controller, float time)
{
    return TestSupport::waitUntil(
        [&] { return controller.movie() && controller.movie()->rate() > 0 && controller.movie()->currentTime() >= time; },
        60000);
}

// The first tone's take - the first white swap, both after `since`; false
// when one of them did not come.
bool soundStartSince(double since, double *offset)
{
    std::lock_guard lock(eventsMutex);
    const auto flash = std::find_if(flashes.begin(), flashes.end(), [&](double time) { return time >= since; });
    const auto tone = std::find_if(toneStarts.begin(), toneStarts.end(), [&](double time) { return time >= since; });
    if (flash == flashes.end() || tone == toneStarts.end())
        return false;
    *offset = *tone - *flash;
    return true;
}

void printSoundStart(const char *what, bool started, double offset)
{
    if (started)
        std::printf(" %s %+6.1f ms;", what, offset * 1000);
    else
        std::printf(" %s: no picture or no tone;", what);
}

// Sound starts by an open, and by a seek from a black part into a white one.
bool startClip(AppController &controller, const QString &clip)
{
    const double open = hostSeconds();
    controller.openFiles({clip}, Playlist::InsertFileAlone);
    controller.openCurrentPlaylistItem();
    if (!waitForPlayTime(controller, 2.5f))
        return false;
    double offset = 0;
    const bool opened = soundStartSince(open, &offset);
    printSoundStart("open", opened, offset);
    const double seek = hostSeconds();
    controller.gotoTime(4.5f);
    if (!waitForPlayTime(controller, 5.5f))
        return false;
    const bool seeked = soundStartSince(seek, &offset);
    printSoundStart("seek", seeked, offset);
    controller.closeMovie();
    return opened && seeked;
}

// The clip previewed (muted) in the full-screen navigation of its folder,
// and played full size by Return while the preview is in a black part.
bool startFromNavigation(AppController &controller, const QString &clip)
{
    QTemporaryDir folder;
    const QString movie = folder.filePath(QFileInfo(clip).fileName());
    if (!QFile::copy(clip, movie))
        return false;
    UserDefaults::standard().setObject(true, ZKey::FullNavUse);
    UserDefaults::standard().setObject(folder.path(), ZKey::FullNavPath);
    controller.beginFullNavigation();
    FullWindow &window = controller.fullScreener()->fullWindow();
    window.activateWindow();
    if (!TestSupport::waitUntil([&] { return window.isActiveWindow(); }) ||
        !TestSupport::waitUntil([&] {
            return controller.movie() && controller.movie()->url().toLocalFile() == movie;
        }) ||
        !waitForPlayTime(controller, 2.5f))
        return false;
    const double enter = hostSeconds();
    // Return plays it full size from its beginning.
    if (!TestSupport::typeXKeys(QString::number(window.winId()), "Return") || !TestSupport::waitUntil([&] {
            return controller.movie() && controller.movie()->rate() > 0 && controller.movie()->currentTime() >= 1 &&
                   controller.movie()->currentTime() < 2;
        }))
        return false;
    double offset = 0;
    const bool started = soundStartSince(enter, &offset);
    printSoundStart("Return from the navigation", started, offset);
    controller.endFullNavigation();
    controller.closeMovie();
    return started;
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
    std::printf("sound start, first tone take - first picture swap:\n");
    for (const auto &[rate, channels, name] : {std::tuple{8000, 1, "8 kHz mono   "}, {48000, 2, "48 kHz stereo"}}) {
        const QString clip = AudioClips::soundStartClip(rate, channels);
        std::printf("%s:", name);
        played = !clip.isEmpty() && startClip(controller, clip) && startFromNavigation(controller, clip) && played;
        std::printf("\n");
    }
    return played ? 0 : 1;
}
