#pragma once
// One cue of a subtitle track: styled text or a picture, with its begin and
// end in seconds (an end below 0 is open: the cue lasts until the next one
// begins). A picture may be kept in a compact form of its own and made into
// an image only when it is drawn. The item also keeps the picture the movie
// view draws for it, guarded by a lock of its own that the display only ever
// tries.
#include "Shared/ZAttributedString.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

// A cue's picture, made into an image on demand (on the render thread).
class ZSubtitlePicture {
public:
    virtual ~ZSubtitlePicture() = default;
    virtual QImage image() const = 0;
};

class ZSubtitleItem {
public:
    // A text cue holds a copy of the text; a picture cue holds the picture.
    static std::shared_ptr<ZSubtitleItem> itemWithString(const ZAttributedString &string, float beginTime,
                                                         float endTime);
    // The position is where the picture's top-left pixel lies on the frame
    // the subtitles were made for.
    static std::shared_ptr<ZSubtitleItem> itemWithImage(const QImage &image, float beginTime, float endTime,
                                                        QPoint position = {});
    static std::shared_ptr<ZSubtitleItem> itemWithPicture(std::shared_ptr<const ZSubtitlePicture> picture,
                                                          float beginTime, float endTime, QPoint position);

    ZSubtitleItem(std::optional<ZAttributedString> string, std::optional<QImage> image, float beginTime,
                  float endTime);

    // None for a picture cue.
    const std::optional<ZAttributedString> &string() const { return _string; }
    // None for a text cue; a picture kept in a compact form is made anew by
    // every call.
    std::optional<QImage> image() const;
    // The picture's place on its frame; (0, 0) for a text cue.
    QPoint imagePosition() const { return _imagePosition; }
    float beginTime() const { return _beginTime; }
    float endTime() const { return _endTime; }
    void setBeginTime(float time) { _beginTime = time; }
    void setEndTime(float time) { _endTime = time; }
    bool isEndOpen() const { return _endTime < 0; }
    void appendString(const ZAttributedString &string);

    // The cached picture of the cue as drawn, and the render stamp it was
    // made with (0 when there is none).
    int32_t texStamp() const;
    QImage texImage() const;
    // The cached picture when it was made with this stamp and the lock is
    // free at once; a null image otherwise. Never waits.
    QImage texImage(int32_t stamp) const;
    // Stores a freshly made picture under the lock.
    void setTexImage(const QImage &image, int32_t stamp);
    void releaseTexImage();

private:
    std::optional<ZAttributedString> _string;
    std::shared_ptr<const ZSubtitlePicture> _picture;
    QPoint _imagePosition;
    float _beginTime;
    float _endTime;
    mutable std::mutex _texLock;
    QImage _texImage;
    int32_t _texStamp = 0;
};

using ZSubtitleItemPtr = std::shared_ptr<ZSubtitleItem>;
