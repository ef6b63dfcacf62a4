#pragma once
// The system's media player, on GStreamer: the tracks of a movie file come
// from GstDiscoverer, playback from a playbin whose pictures leave through
// an appsink as packed UYVY (what the movie view's shader takes) and whose
// sound goes to GStreamer's own audio sink. A thread of the player reads the
// pipeline's messages and, while it plays, ticks once a second.
//
// Threads: every operation comes from one owner thread; the callbacks run on
// the player's thread; takePicture may come from any thread.
#include "Platform/ZPicture.h"

#include <QSizeF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _GMainContext GMainContext;
typedef struct _GstBus GstBus;

struct SystemPlayerTrack {
    bool video = false;
    QSizeF naturalSize;      // pixels, after the pixel aspect ratio (video)
    QString codec;           // GStreamer's description of the codec
};

struct SystemPlayerOptions {
    // The audio sink element ("fakesink", "pulsesink"...); empty: the one
    // GStreamer finds for the machine.
    QString audioSink;
    // What the discovery of a file may take at most.
    double discoverySeconds = 10;
};

class SystemPlayer {
public:
    // Why open failed: the discoverer's result codes (GstDiscovererResult),
    // and 100 for a pipeline that does not reach its first picture.
    // 101 for an open cancelled by cancelOpen.
    enum OpenError { uriInvalid = 1, discovererError = 2, discovererTimeout = 3, missingPlugins = 5,
                     pipelineError = 100, openCancelled = 101 };

    struct Callbacks {
        std::function<void()> time;     // a second played, a seek or a step done
        std::function<void()> end;      // played to the end of the movie
        std::function<void(const QString &)> error;  // an error while playing; paused
    };

    explicit SystemPlayer(const SystemPlayerOptions &options = {});
    ~SystemPlayer();
    SystemPlayer(const SystemPlayer &) = delete;
    SystemPlayer &operator=(const SystemPlayer &) = delete;

    // Finds the tracks, builds the pipeline and waits for its first picture
    // (paused). False with the code and GStreamer's text.
    bool open(const QString &path, int *errorCode, QString *errorText);
    // From any thread: an open under way (discovery or the wait for the first
    // picture) gives up at once, and a later one does not start.
    void cancelOpen();
    void setCallbacks(Callbacks callbacks) { _callbacks = std::move(callbacks); }

    const std::vector<SystemPlayerTrack> &tracks() const { return _tracks; }
    double duration() const { return _duration; }
    double currentTime() const;
    double rate() const { return _rate; }
    // 0 pauses; another rate plays at that rate from where the movie is.
    void setRate(double rate);
    // An accurate seek that keeps the rate.
    void seek(double seconds);
    // Forward by a number of pictures while paused; backward by a seek to
    // the picture before.
    void step(int pictures);
    void setVolume(double volume);
    void setMuted(bool muted);
    void selectAudioTrack(int index);

    // The newest picture not taken yet; none when there is no new one.
    ZPictureRef takePicture();
    uint64_t picturesDelivered() const { return _picturesDelivered; }

private:
    struct Pipeline;
    struct Discovery;
    bool discover(const QString &uri, int *errorCode, QString *errorText);
    bool buildPipeline(const QString &uri, int *errorCode, QString *errorText);
    void keepPicture(ZPictureRef picture);
    void playerThreadFunc();
    void wakePlayerThread();
    void seekAtRate(double seconds, double rate);
    void failCancelled(int *errorCode, QString *errorText) const;

    SystemPlayerOptions _options;
    std::unique_ptr<Pipeline> _pipeline;
    std::vector<SystemPlayerTrack> _tracks;
    double _duration = 0;
    double _fps = 25;
    std::atomic<double> _rate{0};
    double _segmentRate = 1;   // the rate of the last seek, which plays on
    std::atomic<double> _lastSeekTarget{0};
    std::atomic<bool> _ended{false};
    std::atomic<bool> _quit{false};
    Callbacks _callbacks;
    std::mutex _pictureMutex;
    ZPictureRef _newPicture;
    std::atomic<uint64_t> _picturesDelivered{0};
    std::thread _thread;
    // What cancelOpen wakes while open waits: the discovery's main context,
    // then the bus of the pipeline being prepared.
    std::mutex _openMutex;
    std::atomic<bool> _openCancelled{false};
    GMainContext *_openContext = nullptr;
    GstBus *_openBus = nullptr;
};
