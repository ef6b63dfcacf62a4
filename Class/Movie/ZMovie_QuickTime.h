#pragma once
// The system-player engine: it plays a movie with the system's media player
// (GStreamer here, Platform/SystemPlayer) and takes from the probe only the
// codec ids, channel counts and rates of the tracks. Its pictures leave the
// player for the movie view's frame layer of this engine, which takes them
// with takeSystemPlayerPicture; nextImage gives none. Time notifications come once a second
// while playing and after each seek or step; the end comes once.
//
// Threads: transport calls come from the main thread, cleanup from it or,
// once it has let go of the movie, from the thread that closes it, and
// cancelOpening from any; notifications are posted on the player's thread.
#include "Movie/ZMovie.h"
#include "Platform/SystemPlayer.h"

#include <QString>

#include <mutex>
#include <optional>
#include <vector>

class ZMovie_QuickTime : public ZMovie {
public:
    explicit ZMovie_QuickTime(const SystemPlayerOptions &options = {});
    ~ZMovie_QuickTime() override;

    // The engine's name and error domain: "QuickTime".
    static QString name() { return QStringLiteral("QuickTime"); }
    // The outside codec components of the other platform (an AC-3 pass-through
    // component and a subtitle component) are never installed here: the
    // checks find none and their preferences are never changed.
    static void checkA52CodecInstalled() {}
    static void checkPerianInstalled() {}
    static bool isA52CodecInstalled() { return false; }
    static void setUseQuickTimeSubtitles(bool) {}

    // Error codes: 5 a video track of no size, 6 no video track; the
    // player's own codes (SystemPlayer::OpenError) when it cannot open the file.
    bool initWithURL(const QUrl &url, MovieInfo &movieInfo, bool digitalAudioOut, ZError *error) override;
    // What the tracks of an opened file leave this engine unable to play:
    // code 6 without a video track, 5 when the first has no size.
    static std::optional<ZError> tracksError(const std::vector<SystemPlayerTrack> &tracks);
    void cleanup() override;
    void cancelOpening() override;

    SystemPlayer *player() const { return _player.get(); }
    PictureSource pictureSource() const override { return PictureSource::systemPlayer; }
    ZPictureRef takeSystemPlayerPicture() const override { return _player ? _player->takePicture() : nullptr; }
    bool supportsAC3DigitalOut() const override { return isA52CodecInstalled(); }
    bool supportsDTSDigitalOut() const override { return false; }
    void setVolume(float volume) override;
    void setMuted(bool muted) override;
    void trackEnabled(ZTrack &track) override;

    float currentTime() const override;
    float rate() const override;
    void setRate(float rate) override;
    void stepBackward() override;
    void stepForward() override;
    void gotoBeginning() override;
    void gotoEnd() override;
    void gotoTime(float time) override;
    void seekByTime(float delta) override;
    QString playbackError() const override;

private:
    std::shared_ptr<ZTrack> videoTrackWithIndex(int index, const SystemPlayerTrack &track,
                                                const MovieInfo &movieInfo);
    std::shared_ptr<ZTrack> audioTrackWithIndex(int index, const SystemPlayerTrack &track,
                                                const MovieInfo &movieInfo);
    void post(const QString &notification);

    SystemPlayerOptions _options;
    std::unique_ptr<SystemPlayer> _player;
    // The player being opened, which cancelOpening reaches from another thread.
    std::mutex _openingMutex;
    SystemPlayer *_openingPlayer = nullptr;
    bool _openingCancelled = false;
    mutable std::mutex _errorMutex;
    QString _playbackError;
};
