#pragma once
// The desktop's media keys: an MPRIS2 media-player service on a D-Bus bus
// ("org.mpris.MediaPlayer2.zelvik", object "/org/mpris/MediaPlayer2"). It is
// on the bus while listening: its requests (PlayPause, Play, Pause, Stop,
// Next, Previous, Seek, SetPosition, Raise, Quit, and a set Volume) go to
// the component; its properties publish the open movie (status, metadata,
// position) and the application's volume, and its Seeked signal each jump.
#include "Platform/RemoteControl.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

class MediaPlayerService : public QObject, public RemoteSource {
    Q_OBJECT
public:
    static constexpr const char *serviceName = "org.mpris.MediaPlayer2.zelvik";
    static constexpr const char *objectPath = "/org/mpris/MediaPlayer2";

    MediaPlayerService(RemoteControl &remote, const QDBusConnection &bus);
    ~MediaPlayerService() override;

    void start(bool exclusive) override;
    void stop() override;
    void stateChanged() override;
    void seeked(qint64 positionMicroseconds) override;
    bool isRegistered() const { return _registered; }

    RemoteControl &remote() { return _remote; }
    // The published state, as the properties give it.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    QDBusObjectPath trackID() const;

private:
    RemoteControl &_remote;
    QDBusConnection _bus;
    bool _registered = false;
    QString _lastStatus;
    QVariantMap _lastMetadata;
    double _lastVolume = 1;
};
