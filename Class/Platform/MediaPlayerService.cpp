/*
 * Publishes the open movie to the desktop over D-Bus and turns requests from there into commands.
 * The two adaptors are thin: calls go on to the RemoteControl as a MediaCommand or a volume, and
 * property reads ask its state anew, so no playback state is kept in them. In the other direction
 * stateChanged() compares the current state with the values last sent and signals the differences,
 * and seeked() reports jumps. Both stay silent unless start() has claimed the object path and the
 * service name.
 */
#include "Platform/MediaPlayerService.h"

#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

namespace {

constexpr const char *propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char *playerInterface = "org.mpris.MediaPlayer2.Player";
// The path MPRIS reserves for "no current track". trackID() gives it while no movie is open, since
// an object path on D-Bus cannot be empty.
constexpr const char *noTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// org.mpris.MediaPlayer2: the application itself.
class MediaPlayerRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // The constructor of MediaPlayerService passes itself twice: as the QObject parent, which owns
    // the adaptor and exports it, and as the typed reference used for the calls.
    MediaPlayerRootAdaptor(QObject *parent, MediaPlayerService &service)
        : QDBusAbstractAdaptor(parent), _service(service)
    {
    }
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Zelvik"); }
    QString desktopEntry() const { return QStringLiteral("zelvik"); }
    // Empty lists tell clients that there is nothing to hand to OpenUri.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    // The 0 fills the microseconds argument, which carries a value just for Seek and SetPosition.
    void Raise() { _service.remote().reportCommand(MediaCommand::Raise, 0); }
    void Quit() { _service.remote().reportCommand(MediaCommand::Quit, 0); }

private:
    MediaPlayerService &_service;
};

// org.mpris.MediaPlayer2.Player: the transport of the open movie.
class MediaPlayerPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ hasMovie)
    Q_PROPERTY(bool CanPause READ hasMovie)
    Q_PROPERTY(bool CanSeek READ hasMovie)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    MediaPlayerPlayerAdaptor(QObject *parent, MediaPlayerService &service)
        : QDBusAbstractAdaptor(parent), _service(service)
    {
    }
    QString playbackStatus() const { return _service.playbackStatus(); }
    // Also read for MinimumRate and MaximumRate, so clients see a range of one speed and offer no
    // speed control.
    double rate() const { return 1.0; }
    QVariantMap metadata() const { return _service.metadata(); }
    double volume() const { return state().volume; }
    // Nothing is stored here: Volume reads as the new value once the remote control's state
    // carries it.
    void setVolume(double volume) { _service.remote().reportVolume(volume); }
    // Read at the moment of asking. stateChanged() leaves the position out of its messages, so
    // clients ask for it or follow Seeked.
    qlonglong position() const { return state().positionMicroseconds; }
    bool canGoNext() const { return state().canGoNext; }
    bool canGoPrevious() const { return state().canGoPrevious; }
    bool hasMovie() const { return state().hasMovie; }
    bool canControl() const { return true; }

public slots:
    void PlayPause() { command(MediaCommand::PlayPause); }
    void Play() { command(MediaCommand::Play); }
    void Pause() { command(MediaCommand::Pause); }
    void Stop() { command(MediaCommand::Stop); }
    void Next() { command(MediaCommand::Next); }
    void Previous() { command(MediaCommand::Previous); }
    // The offset is relative to the current position, and a negative one goes back; SetPosition
    // takes an absolute position.
    void Seek(qlonglong offset) { command(MediaCommand::Seek, offset); }
    void SetPosition(const QDBusObjectPath &trackID, qlonglong position)
    {
        // A position for another track than the open one, or beyond the
        // movie, is ignored, as the interface asks.
        const MediaPlayerState now = state();
        // The track check stops a client that still holds the previous movie's path from moving
        // the new one. The end itself is allowed: with a length of 60000000, position 60000000
        // passes and 60000001 is ignored.
        if (trackID != _service.trackID() || position < 0 || position > now.lengthMicroseconds)
            return;
        command(MediaCommand::SetPosition, position);
    }
    void OpenUri(const QString &) {}

signals:
    // Declared so that introspection of the interface lists it; the message itself is built in
    // MediaPlayerService::seeked().
    void Seeked(qlonglong position);

private:
    MediaPlayerState state() const { return _service.remote().state(); }
    void command(MediaCommand what, qint64 microseconds = 0) { _service.remote().reportCommand(what, microseconds); }

    MediaPlayerService &_service;
};

}

MediaPlayerService::MediaPlayerService(RemoteControl &remote, const QDBusConnection &bus) : _remote(remote), _bus(bus)
{
    // As children of this object the adaptors are found by ExportAdaptors in start() and deleted
    // by the QObject base. Nothing is on the bus yet.
    new MediaPlayerRootAdaptor(this, *this);
    new MediaPlayerPlayerAdaptor(this, *this);
}

MediaPlayerService::~MediaPlayerService()
{
    // The name and the path are given up while the adaptors still exist; the base class deletes
    // them after this body.
    stop();
}

// The flag has no influence here. A failed start leaves _registered false, so a later call tries
// again.
void MediaPlayerService::start(bool)
{
    if (_registered || !_bus.isConnected())
        return;
    // The object comes before the name: clients watch for the name and query the object as soon as
    // it appears.
    if (!_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors)) {
        zLog("media keys: %s not registered", objectPath);
        return;
    }
    if (!_bus.registerService(QString::fromLatin1(serviceName))) {
        zLog("media keys: %s: %s", serviceName, qUtf8Printable(_bus.lastError().message()));
        // Taken back so that the next start() does not find the path occupied and fail at
        // registering the object.
        _bus.unregisterObject(QString::fromLatin1(objectPath));
        return;
    }
    _registered = true;
    // The starting point for stateChanged(): new clients read the properties themselves, so just
    // later changes are signalled.
    _lastStatus = playbackStatus();
    _lastMetadata = metadata();
    _lastVolume = _remote.state().volume;
}

void MediaPlayerService::stop()
{
    if (!_registered)
        return;
    _registered = false;
    _bus.unregisterService(QString::fromLatin1(serviceName));
    _bus.unregisterObject(QString::fromLatin1(objectPath));
}

QString MediaPlayerService::playbackStatus() const
{
    // Without a movie the playing flag is not looked at.
    const MediaPlayerState state = _remote.state();
    if (!state.hasMovie)
        return QStringLiteral("Stopped");
    return state.playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

// The same URL gives the same path. A hash of 255, for example, is written in hexadecimal and
// gives "/org/zelvik/track/tff".
QDBusObjectPath MediaPlayerService::trackID() const
{
    const MediaPlayerState state = _remote.state();
    if (!state.hasMovie)
        return QDBusObjectPath(QString::fromLatin1(noTrack));
    // Object paths allow letters, digits and "_": the URL's hash names the track.
    return QDBusObjectPath(QStringLiteral("/org/zelvik/track/t%1").arg(qHash(state.url.toString()), 0, 16));
}

QVariantMap MediaPlayerService::metadata() const
{
    const MediaPlayerState state = _remote.state();
    QVariantMap map;
    // Present even without a movie, then as the sole entry. Wrapping the QDBusObjectPath keeps its
    // D-Bus type; a plain string would arrive as another type.
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackID()));
    if (!state.hasMovie)
        return map;
    map.insert(QStringLiteral("mpris:length"), qlonglong(state.lengthMicroseconds));
    map.insert(QStringLiteral("xesam:title"), state.title);
    map.insert(QStringLiteral("xesam:url"), state.url.toString());
    return map;
}

void MediaPlayerService::stateChanged()
{
    if (!_registered)
        return;
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != _lastStatus)
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    const QVariantMap data = metadata();
    if (data != _lastMetadata)
        changed.insert(QStringLiteral("Metadata"), data);
    const MediaPlayerState state = _remote.state();
    if (state.volume != _lastVolume)
        changed.insert(QStringLiteral("Volume"), state.volume);
    // Calls that changed none of the three compared values cost no bus traffic.
    if (changed.isEmpty())
        return;
    _lastStatus = status;
    _lastMetadata = data;
    _lastVolume = state.volume;
    // These two have no remembered value to compare with; each message that goes out carries the
    // current pair.
    changed.insert(QStringLiteral("CanGoNext"), state.canGoNext);
    changed.insert(QStringLiteral("CanGoPrevious"), state.canGoPrevious);
    // Qt does not send PropertiesChanged for an adaptor's properties by itself, so the message is
    // put together here.
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QString::fromLatin1(propertiesInterface),
                                                     QStringLiteral("PropertiesChanged"));
    // The order is fixed by the standard interface: the interface whose properties changed, the
    // new values, and the names of properties sent without a value, here none.
    signal << QString::fromLatin1(playerInterface) << changed << QStringList();
    _bus.send(signal);
}

void MediaPlayerService::seeked(qint64 positionMicroseconds)
{
    if (!_registered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QString::fromLatin1(playerInterface), QStringLiteral("Seeked"));
    // The new absolute position, not the distance jumped.
    signal << qlonglong(positionMicroseconds);
    _bus.send(signal);
}

#include "MediaPlayerService.moc"
