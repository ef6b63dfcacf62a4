#pragma once
// The remote-control input component. It gathers the remote's sources (IR
// receivers and multimedia remotes the kernel shows as input devices, and
// the desktop's media keys through a media-player service on the session
// bus) and reports, on the main thread and only while it listens, each
// button as an identifier with a pressed or released flag, and each
// media-player request, to its delegate.
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

// The button identifiers the component reports. A "held" identifier comes
// when the button stays down past the hold delay, instead of the click.
namespace RemoteButton {
inline constexpr int Plus = 2;
inline constexpr int Minus = 4;
inline constexpr int Menu = 8;
inline constexpr int Play = 16;
inline constexpr int Right = 32;
inline constexpr int Left = 64;
inline constexpr int MenuHold = 512;
inline constexpr int PlayHold = 1024;
inline constexpr int RightHold = 2048;
inline constexpr int LeftHold = 4096;
}

// The kinds of device the component can listen to.
enum class RemoteDeviceKind {
    InputDeviceRemotes,  // IR receivers and multimedia remotes (evdev)
    MediaKeys,           // the desktop's media keys (media-player service)
};

// What a media-player client asks; the argument is in microseconds.
enum class MediaCommand { PlayPause, Play, Pause, Stop, Next, Previous, Seek, SetPosition, Raise, Quit };

// What the media-player service publishes about the open movie.
struct MediaPlayerState {
    bool hasMovie = false;
    bool playing = false;
    QUrl url;
    QString title;
    qint64 lengthMicroseconds = 0;
    qint64 positionMicroseconds = 0;
    double volume = 1;
    bool canGoNext = false;
    bool canGoPrevious = false;
};

class RemoteControl;

class RemoteControlDelegate {
public:
    virtual ~RemoteControlDelegate() = default;
    virtual void sendRemoteButtonEvent(int buttonID, bool pressedDown, RemoteControl *remoteControl) = 0;
    virtual void mediaPlayerCommand(MediaCommand command, qint64 microseconds) = 0;
    // A client sets the volume: the application's linear gain (1 leaves the
    // sound unchanged), which the delegate keeps within its range.
    virtual void mediaPlayerSetVolume(double volume) = 0;
    virtual MediaPlayerState mediaPlayerState() const = 0;
};

// One kind of device. It starts reporting to its component at start and
// stops at stop; exclusive: the system and other programs do not also get
// its input meanwhile.
class RemoteSource {
public:
    virtual ~RemoteSource() = default;
    virtual void start(bool exclusive) = 0;
    virtual void stop() = 0;
    // The delegate's media-player state changed.
    virtual void stateChanged() {}
    // The open movie's position jumped (a seek): to `positionMicroseconds`.
    virtual void seeked(qint64 /*positionMicroseconds*/) {}
};

using RemoteSourceFactory = std::function<std::unique_ptr<RemoteSource>(RemoteDeviceKind, RemoteControl &)>;
// Tests give sources of their own; none restores the system's.
void setRemoteSourceFactory(RemoteSourceFactory factory);

class RemoteControl {
public:
    explicit RemoteControl(RemoteControlDelegate &delegate);
    ~RemoteControl();
    RemoteControl(const RemoteControl &) = delete;
    RemoteControl &operator=(const RemoteControl &) = delete;

    // Adds a source of that kind (once per kind); a source added while
    // listening starts at once.
    void addDevice(RemoteDeviceKind kind);
    void setExclusive(bool exclusive) { _exclusive = exclusive; }
    bool isExclusive() const { return _exclusive; }
    void startListening();
    void stopListening();
    bool isListening() const { return _listening; }
    void stateChanged();
    void seeked(qint64 positionMicroseconds);

    // From the sources, on the main thread; passed on only while listening.
    void reportButton(int buttonID, bool pressedDown);
    void reportCommand(MediaCommand command, qint64 microseconds);
    void reportVolume(double volume);
    MediaPlayerState state() const { return _delegate.mediaPlayerState(); }

private:
    RemoteControlDelegate &_delegate;
    std::vector<std::pair<RemoteDeviceKind, std::unique_ptr<RemoteSource>>> _sources;
    bool _exclusive = false;
    bool _listening = false;
};
