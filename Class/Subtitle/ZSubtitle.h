#pragma once
// A subtitle track: where it came from, its format, name and language,
// whether the user has it switched on, and its cues in order of begin time.
// Parsers make tracks, fill them with the add operations and close them
// with checkEndTimes; the controller chooses the enabled tracks; the movie
// view asks the shown track for the cue at the play time.
//
// The item list has a lock of its own: a parser may keep appending on its
// own thread while the main thread looks cues up. Items are shared, so an
// item handed out stays valid after the list changes.
#include "Shared/ZAttributedString.h"
#include "Subtitle/ZSubtitleItem.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SubtitleRenderer;

// Posted by setEnabled when the value changes; the object is the track.
inline const QString ZSubtitleEnableChangeNotification = QStringLiteral("ZSubtitleEnableChangeNotification");
// Posted by a parser that reads subtitles from a movie file over time; the
// object is the parser. The loading one carries "progress": the seconds
// read so far (a float).
inline const QString ZSubtitleTrackWillLoadNotification = QStringLiteral("ZSubtitleTrackWillLoadNotification");
inline const QString ZSubtitleTrackIsLoadingNotification = QStringLiteral("ZSubtitleTrackIsLoadingNotification");
inline const QString ZSubtitleTrackDidLoadNotification = QStringLiteral("ZSubtitleTrackDidLoadNotification");

class ZSubtitle {
public:
    // The subtitle file extensions of the application's document types.
    static QStringList fileExtensions();

    // A new empty track: named "Unnamed", in "Unknown Language" (both
    // localized), external and disabled.
    explicit ZSubtitle(const QUrl &url);
    ~ZSubtitle();
    ZSubtitle(const ZSubtitle &) = delete;
    ZSubtitle &operator=(const ZSubtitle &) = delete;

    const QUrl &url() const { return _url; }
    // Short format tag: "SMI", "TXT", "SRT", "SSA", "VOBSUB" or a codec tag.
    const QString &type() const { return _type; }
    const QString &name() const { return _name; }
    const QString &language() const { return _language; }
    const QString &extraInfo() const { return _extraInfo; }
    const QString &trackName() const { return _trackName; }
    bool isEmbedded() const { return _embedded; }
    void setType(const QString &type) { _type = type; }
    void setName(const QString &name) { _name = name; }
    void setLanguage(const QString &language) { _language = language; }
    void setExtraInfo(const QString &extraInfo) { _extraInfo = extraInfo; }
    void setTrackName(const QString &trackName) { _trackName = trackName; }
    void setEmbedded(bool embedded) { _embedded = embedded; }

    // "type, name (language)" and ", extra information" when there is any.
    QString summary() const;
    // The text menus and the remembered-track list use: the track name, the
    // name and the language, as many as are set (the name only when it is not
    // the track name).
    QString UIName() const;
    // True when one of the identifiers occurs, ignoring case, in the name,
    // the language or the extra information. An empty identifier matches
    // nothing.
    bool checkDefaultLanguage(const QStringList &identifiers) const;

    bool isEnabled() const { return _enabled; }
    // Posts ZSubtitleEnableChangeNotification when the value changes.
    void setEnabled(bool enabled);

    // The cues. beginTime is the first cue's begin, endTime the last cue's
    // end (the last in order), both 0 for an empty track.
    bool isEmpty() const;
    int itemCount() const;
    ZSubtitleItemPtr itemAt(int index) const;  // none outside the list
    std::vector<ZSubtitleItemPtr> items() const;
    float beginTime() const;
    float endTime() const;

    // A cue that gives only its start: it ends the cue before it, and a cue
    // that starts at the same time gets the text appended. An empty text
    // only ends the cue before it.
    void addString(const ZAttributedString &string, float time);
    // A cue with both times. Where it overlaps cues already there, the
    // overlap becomes a cue of its own showing the older text, a line break
    // and the new text, so the cues never overlap. A cue that ends before it
    // begins, or begins before 0, is dropped; a cue with an open end is put
    // in order without touching the others.
    //
    // Joining copies text, and many cues overlapping one another would
    // make each hold copies of all the others. Once the cues hold more than
    // JoinGrowthLimit times what the cues given hold (plus JoinAllowance),
    // the track takes no more cues and joinLimitReached becomes true: the
    // track is then not to be shown.
    void addString(const ZAttributedString &string, float beginTime, float endTime);
    bool joinLimitReached() const;
    static constexpr qint64 JoinGrowthLimit = 4;
    static constexpr qint64 JoinAllowance = 16 * 1024 * 1024;
    // A picture cue, appended at the end: picture parsers add in time order.
    // The position is the picture's place on the track's image frame.
    void addImage(const QImage &image, float beginTime, float endTime, QPoint position = {});
    // The same for a picture kept in a compact form until it is drawn.
    void addPicture(std::shared_ptr<const ZSubtitlePicture> picture, float beginTime, float endTime, QPoint position);
    // The size of the frame picture cues were made for (the DVD frame of a
    // VobSub set); empty when unknown or for text tracks.
    QSize imageFrameSize() const { return _imageFrameSize; }
    void setImageFrameSize(QSize size) { _imageFrameSize = size; }
    // Every open end becomes the next cue's begin; the last cue, when open,
    // lasts 5 seconds.
    void checkEndTimes();

    // Direction -1: the cue at or before the time; 0: the cue at the time;
    // +1: the cue at or after the time. -1 (or none) when there is no such
    // cue. Each lookup starts where the last one ended.
    int indexAtTime(float time, int direction);
    ZSubtitleItemPtr itemAtTime(float time, int direction);
    // The times the movie view seeks to for the previous and the next cue:
    // that cue's begin plus 0.1 s. An empty track answers 0 going back and
    // the largest float going forward, which the view reads as none.
    float prevSubtitleTime(float time);
    float nextSubtitleTime(float time);

    // Rendering of the shown track (ZSubtitle_Render.cpp). A render thread
    // makes the cue images around the play position ahead of time through
    // the movie view's renderer, and drops those left far behind; the
    // display only takes a ready image and never waits. The renderer is set
    // and the thread started and stopped on the main thread, while the
    // thread is not running.
    void setMovieOSD(const std::shared_ptr<SubtitleRenderer> &movieOSD);
    const std::shared_ptr<SubtitleRenderer> &movieOSD() const { return _movieOSD; }
    float forwardRenderInterval() const { return _forwardRenderInterval; }
    float backwardRenderInterval() const { return _backwardRenderInterval; }
    void setForwardRenderInterval(float seconds) { _forwardRenderInterval = seconds; }
    void setBackwardRenderInterval(float seconds) { _backwardRenderInterval = seconds; }
    bool renderingEnabled() const { return _renderingEnabled; }
    // Switching on remakes every image.
    void setRenderingEnabled(bool enabled);
    void startRenderThread();
    // Returns once the thread has ended; the images it made are released.
    void quitRenderThread();
    bool isRenderThreadRunning() const { return _renderThreadRunning; }
    // Every image is made again, with the renderer's current style.
    void setNeedsRemakeTexImages();
    // Called on the render thread after it made a cue's image, so that a
    // paused display can take an image that was due but not ready.
    void setImageReadyHandler(std::function<void()> handler) { _imageReadyHandler = std::move(handler); }
    // The image to show at the time: the cue's image when a cue covers the
    // time and its image is ready (*isRendering true), none between cues
    // (*isRendering false). Tells the thread where play stands; a seek is a
    // lookup while the movie is paused. Never waits for rendering.
    QImage texImageAtTime(float time, bool isSeek, bool *isRendering);
    // The range of item indexes that may hold images (empty when the end is
    // below the begin).
    int releaseBeginIndex() const { return _releaseBeginIndex; }
    int releaseEndIndex() const { return _releaseEndIndex; }

private:
    void initRenderInfo();
    void updatePlaySeekIndexes(int index, bool isSeek);
    void wakeRenderThread();
    // Waits for a wake-up or the stop; false on the stop.
    bool waitForWork();
    // Waits the seconds unless the stop comes first; false on the stop.
    bool pauseUnlessQuit(double seconds);
    bool hasPendingChange() const;
    void renderThreadFunc();
    void makeTexImage(int index);
    int makeTexImagesFrom(int index, int last, float baseTime);
    void releaseTexImagesFrom(int from, int to);
    void remakeAllTexImages();
    void remakeTexImagesForBeyondBackwardSeek();
    void remakeTexImagesForBeyondForwardSeek();
    void remakeTexImagesForInsideReleaseRange(int index);

    void insertItem(size_t index, const ZAttributedString &string, float beginTime, float endTime);
    // The last index whose item begins at or before time; -1 for none.
    int lastIndexBeginningAtOrBefore(float time) const;
    int indexAtTimeLocked(float time, int direction);
    // Counts the cost of holding the text in the cues; false, and the track
    // takes no more cues, once it passes the limit.
    bool chargeHeld(const ZAttributedString &string);

    QUrl _url;
    QString _type;
    QString _name;
    QString _language;
    QString _extraInfo;
    QString _trackName;
    bool _embedded = false;
    bool _enabled = false;
    QSize _imageFrameSize;

    mutable std::mutex _itemsLock;  // guards _items and _indexCache
    std::vector<ZSubtitleItemPtr> _items;
    int _indexCache = -1;
    // What the cues given hold and what the cues of the track hold, in
    // characters plus a share for each styled run and each cue.
    qint64 _givenCost = 0;
    qint64 _heldCost = 0;
    bool _joinLimitReached = false;

    // Render state. The indexes, the stamp and the flags are written by one
    // side and read by the other; the release range is the thread's own.
    std::shared_ptr<SubtitleRenderer> _movieOSD;
    float _forwardRenderInterval = 30.0f;
    float _backwardRenderInterval = 30.0f;
    int _releaseBeginIndex = 0;
    int _releaseEndIndex = -1;
    std::atomic<int> _seekIndex{-1};
    std::atomic<int> _playIndex{-1};
    std::atomic<int> _renderStamp{0};
    int _lastSeekIndex = -1;
    int _lastPlayIndex = -1;
    int _lastRenderStamp = -1;
    std::atomic<bool> _renderThreadRunning{false};
    std::atomic<bool> _quitRenderThreadRequested{false};
    std::atomic<bool> _renderingEnabled{true};
    std::mutex _renderLock;  // carries the wake-up
    std::condition_variable _renderCondition;
    bool _renderPending = false;
    std::thread _renderThread;
    std::function<void()> _imageReadyHandler;
};

using ZSubtitlePtr = std::shared_ptr<ZSubtitle>;
using ZSubtitleList = std::vector<ZSubtitlePtr>;
