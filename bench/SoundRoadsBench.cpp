// Plays through the real audio output (SDL, whichever driver
// SDL_AUDIODRIVER names) in real time, with a display thread that asks for
// a picture at 60 Hz, and measures what was heard in a file of the output:
// - pauses: a 12 s steady tone played 3.6 s, paused 0.5, 2 and 5 s, played
//   3.5 s more; the tone heard must equal the 7.1 s played within 0.3 s;
// - rates: the 32 s flash-and-tone clip played from its start at rates 0.5
//   and 2 over the tones at 2 s and 12 s; the 10 s between their starts
//   must take 20 s and 5 s (within 2 %), the tone stay at 1 kHz (within 2 %).
// The heard file is SDL_DISKAUDIOFILE with the disk driver, or the file
// named by ZELVIK_HEARD_FILE that something else records (for PulseAudio,
// `parec` of the sink's monitor: 48 kHz stereo 32-bit float), rewritten
// by nothing else meanwhile. Prints each figure; exits 2 when one misses its goal.
#include "Movie/ZMovie_FFMPEG.h"
#include "support/AudioClips.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Heard {
    QString path;
    int sampleRate = 0;
    int channels = 0;
};

// The samples written to the heard file after `from` bytes, first channel.
std::vector<float> heardSince(const Heard &heard, qint64 from)
{
    QFile file(heard.path);
    std::vector<float> samples;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return samples;
    const QByteArray bytes = file.readAll();
    const auto *all = reinterpret_cast<const float *>(bytes.constData());
    const size_t count = size_t(bytes.size()) / sizeof(float);
    for (size_t i = 0; i + size_t(heard.channels) <= count; i += size_t(heard.channels))
        samples.push_back(all[i]);
    return samples;
}

qint64 heardSize(const Heard &heard)
{
    return QFile(heard.path).size();
}

// Seconds of 10 ms windows whose level is above a quarter of the tone's.
double toneSeconds(const std::vector<float> &samples, int sampleRate)
{
    const size_t window = size_t(sampleRate / 100);
    int windows = 0;
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(samples[i]) * samples[i];
        windows += std::sqrt(sum / double(window)) > AudioClips::toneAmplitude / std::sqrt(2.0) / 4;
    }
    return windows / 100.0;
}

// Sample indices where a tone starts after 0.1 s without a loud sample.
std::vector<size_t> toneStarts(const std::vector<float> &samples, int sampleRate)
{
    std::vector<size_t> starts;
    size_t last = 0;
    bool any = false;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 0.1f) {
            if (!any || i - last > size_t(sampleRate / 10))
                starts.push_back(i);
            last = i;
            any = true;
        }
    return starts;
}

double frequencyAfter(const std::vector<float> &samples, size_t start, int sampleRate)
{
    const size_t end = std::min(samples.size(), start + size_t(sampleRate / 5));
    int rises = 0;
    size_t first = 0, last = 0;
    for (size_t i = start + 1; i < end; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (rises++ == 0)
                first = i;
            last = i;
        }
    return rises < 2 ? 0 : (rises - 1) * double(sampleRate) / double(last - first);
}

// A movie with a display thread that asks for pictures at 60 Hz.
class Played {
public:
    explicit Played(const QString &path)
    {
        MovieInfo info;
        ZError error;
        const QUrl url = QUrl::fromLocalFile(path);
        if (!ZMovie::getMovieInfo(info, url, &error))
            return;
        _movie = std::make_unique<ZMovie_FFmpeg>();
        if (!_movie->initWithURL(url, info, false, &error) || _movie->audioTracks().empty())
            return;
        _movie->audioTracks().front()->setEnabled(true);
        _display = std::thread([this] {
            while (!_stop) {
                _movie->nextImage(HostClock::system().now());
                std::this_thread::sleep_for(std::chrono::microseconds(16667));
            }
        });
        _open = true;
    }
    ~Played()
    {
        _stop = true;
        if (_display.joinable())
            _display.join();
        if (_movie)
            _movie->cleanup();
    }
    bool isOpen() const { return _open; }
    ZMovie_FFmpeg &movie() { return *_movie; }

private:
    std::unique_ptr<ZMovie_FFmpeg> _movie;
    std::thread _display;
    std::atomic<bool> _stop{false};
    bool _open = false;
};

void wait(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    // The disk driver writes each device's file anew, in the clip's format
    // (both clips are mono); a recording of a sound server runs on.
    const bool disk = driver && std::string(driver) == "disk";
    const QString path = disk ? qEnvironmentVariable("SDL_DISKAUDIOFILE", "sdlaudio.raw")
                              : qEnvironmentVariable("ZELVIK_HEARD_FILE");
    const auto heardAt = [&](int clipRate) { return disk ? Heard{path, clipRate, 1} : Heard{path, 48000, 2}; };
    const auto startOf = [&](const Heard &heard) { return disk ? 0 : heardSize(heard); };
    const QString &heardPath = path;
    // A recording of a server's sink reaches its file some time after it
    // is heard.
    const auto recorded = [&] {
        if (!disk)
            wait(3);
    };
    if (heardPath.isEmpty()) {
        std::fprintf(stderr, "no file of what is heard: use SDL_AUDIODRIVER=disk or set ZELVIK_HEARD_FILE\n");
        return 1;
    }
    bool met = true;
    std::printf("driver %s\n", driver ? driver : "(SDL's choice)");
    for (const double pause : {0.5, 2.0, 5.0}) {
        const Heard heard = heardAt(8000);
        const qint64 from = startOf(heard);
        {
            Played played(AudioClips::steadyToneClip());
            if (!played.isOpen()) {
                std::fprintf(stderr, "the steady tone clip did not open with its sound\n");
                return 1;
            }
            played.movie().setRate(1);
            wait(3.6);
            played.movie().setRate(0);
            wait(pause);
            played.movie().setRate(1);
            wait(3.5);
            played.movie().setRate(0);
            wait(0.5);
        }
        recorded();
        const double seconds = toneSeconds(heardSince(heard, from), heard.sampleRate);
        const bool ok = std::fabs(seconds - 7.1) <= 0.3;
        met = met && ok;
        std::printf("pause %.1f s: tone heard %.2f s of 7.10 s played%s\n", pause, seconds, ok ? "" : "  MISSED");
    }
    for (const double playRate : {0.5, 2.0}) {
        const Heard heard = heardAt(48000);
        const qint64 from = startOf(heard);
        {
            Played played(AudioClips::flashToneClip());
            if (!played.isOpen()) {
                std::fprintf(stderr, "the flash-and-tone clip did not open with its sound\n");
                return 1;
            }
            played.movie().setRate(float(playRate));
            wait(12.8 / playRate);
            played.movie().setRate(0);
            wait(0.5);
        }
        recorded();
        const int rate = heard.sampleRate;
        const std::vector<float> samples = heardSince(heard, from);
        const std::vector<size_t> starts = toneStarts(samples, rate);
        if (starts.size() < 3) {
            std::printf("rate %.1f: %zu tones heard, 3 wanted  MISSED\n", playRate, starts.size());
            met = false;
            continue;
        }
        const double stretch = double(starts[2] - starts[0]) / rate;
        const double wanted = 10 / playRate;
        const double frequency = frequencyAfter(samples, starts[2] + size_t(rate / 50), rate);
        const bool ok = std::fabs(stretch - wanted) <= 0.02 * wanted && std::fabs(frequency - 1000) <= 20;
        met = met && ok;
        std::printf("rate %.1f: 10 s of the movie heard in %.3f s (%.3f s wanted, %+.2f %%), tone %.1f Hz%s\n",
                    playRate, stretch, wanted, (stretch / wanted - 1) * 100, frequency, ok ? "" : "  MISSED");
    }
    return met ? 0 : 2;
}
