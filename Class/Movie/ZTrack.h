#pragma once
// A video or audio track as the rest of the program sees it: names, sizes and
// codec of one stream, around the engine's own track object.
#include <QSizeF>
#include <QString>

#include <memory>

class ZMovie;

// What an engine's track object offers behind a ZTrack.
class ZTrackImpl {
public:
    virtual ~ZTrackImpl() = default;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    // False where the engine cannot change the enabled state (the movie is
    // still told of the request).
    virtual bool canSetEnabled() const { return true; }
    virtual float volume() const { return 1; }
    virtual void setVolume(float) {}
};

class ZTrack {
public:
    static std::shared_ptr<ZTrack> trackWithImpl(std::unique_ptr<ZTrackImpl> impl);
    explicit ZTrack(std::unique_ptr<ZTrackImpl> impl);

    ZTrackImpl *impl() const { return _impl.get(); }
    void setImpl(std::unique_ptr<ZTrackImpl> impl) { _impl = std::move(impl); }
    // The movie is not owned; none until the engine sets it.
    ZMovie *movie() const { return _movie; }
    void setMovie(ZMovie *movie) { _movie = movie; }

    int codecId() const { return _codecId; }
    void setCodecId(int codecId) { _codecId = codecId; }
    QString name() const { return _name; }
    void setName(const QString &name) { _name = name; }
    QString summary() const { return _summary; }
    void setSummary(const QString &summary) { _summary = summary; }
    QSizeF encodedSize() const { return _encodedSize; }
    void setEncodedSize(QSizeF size) { _encodedSize = size; }
    QSizeF displaySize() const { return _displaySize; }
    void setDisplaySize(QSizeF size) { _displaySize = size; }
    float fps() const { return _fps; }
    void setFps(float fps) { _fps = fps; }
    int audioChannels() const { return _audioChannels; }
    void setAudioChannels(int channels) { _audioChannels = channels; }
    float audioSampleRate() const { return _audioSampleRate; }
    void setAudioSampleRate(float rate) { _audioSampleRate = rate; }

    bool isVideoTrack() const { return _encodedSize.width() != 0; }
    bool isEnabled() const { return _impl->isEnabled(); }
    // Changes the engine's track, then tells the movie (when there is one).
    void setEnabled(bool enabled);
    float volume() const { return _impl->volume(); }
    void setVolume(float volume) { _impl->setVolume(volume); }
    bool isQueueFull() const { return false; }

private:
    std::unique_ptr<ZTrackImpl> _impl;
    ZMovie *_movie = nullptr;
    int _codecId = 0;
    QString _name;
    QString _summary;
    QSizeF _encodedSize{0, 0};
    QSizeF _displaySize{0, 0};
    float _fps = 0;
    int _audioChannels = 0;
    float _audioSampleRate = 0;
};
