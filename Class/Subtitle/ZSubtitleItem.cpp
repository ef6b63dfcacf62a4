/*
 * Builds cues from text, a ready image or a compact picture, and keeps the image drawn for each
 * cue. A ready image is wrapped in a picture object, so image() treats both picture forms alike.
 * The drawn image and its stamp change together under _texLock, while the text, times and position
 * are read and written without it.
 */
#include "ZSubtitleItem.h"

namespace {

// A picture that is an image already.
class HeldPicture : public ZSubtitlePicture {
public:
    explicit HeldPicture(QImage image) : _image(std::move(image)) {}
    QImage image() const override { return _image; }

private:
    QImage _image;
};

}

std::shared_ptr<ZSubtitleItem> ZSubtitleItem::itemWithString(const ZAttributedString &string, float beginTime,
                                                             float endTime)
{
    return std::make_shared<ZSubtitleItem>(string, std::nullopt, beginTime, endTime);
}

std::shared_ptr<ZSubtitleItem> ZSubtitleItem::itemWithImage(const QImage &image, float beginTime, float endTime,
                                                            QPoint position)
{
    auto item = std::make_shared<ZSubtitleItem>(std::nullopt, image, beginTime, endTime);
    item->_imagePosition = position;
    return item;
}

std::shared_ptr<ZSubtitleItem> ZSubtitleItem::itemWithPicture(std::shared_ptr<const ZSubtitlePicture> picture,
                                                              float beginTime, float endTime, QPoint position)
{
    auto item = std::make_shared<ZSubtitleItem>(std::nullopt, std::nullopt, beginTime, endTime);
    item->_picture = std::move(picture);
    item->_imagePosition = position;
    return item;
}

ZSubtitleItem::ZSubtitleItem(std::optional<ZAttributedString> string, std::optional<QImage> image,
                             float beginTime, float endTime)
    : _string(std::move(string)), _beginTime(beginTime), _endTime(endTime)
{
    // The test is for a given image, not a non-null one: a null QImage still makes a picture, and
    // image() then returns a null image instead of none.
    if (image)
        _picture = std::make_shared<HeldPicture>(std::move(*image));
}

std::optional<QImage> ZSubtitleItem::image() const
{
    if (!_picture)
        return std::nullopt;
    return _picture->image();
}

void ZSubtitleItem::appendString(const ZAttributedString &string)
{
    // A picture cue has no text yet, so it takes this one and keeps its picture.
    if (_string)
        _string->append(string);
    else
        _string = string;
}

int32_t ZSubtitleItem::texStamp() const
{
    std::lock_guard lock(_texLock);
    return _texStamp;
}

QImage ZSubtitleItem::texImage() const
{
    std::lock_guard lock(_texLock);
    return _texImage;
}

QImage ZSubtitleItem::texImage(int32_t stamp) const
{
    // A busy lock looks the same to the caller as an old stamp: an image stored with stamp 3 and
    // asked for with 4 gives a null image.
    std::unique_lock lock(_texLock, std::try_to_lock);
    if (!lock.owns_lock() || _texStamp != stamp)
        return {};
    return _texImage;
}

void ZSubtitleItem::setTexImage(const QImage &image, int32_t stamp)
{
    std::lock_guard lock(_texLock);
    _texImage = image;
    // A null image gets stamp 0 whatever was passed, so texStamp() doesn't report an empty cache
    // as made.
    _texStamp = image.isNull() ? 0 : stamp;
}

void ZSubtitleItem::releaseTexImage()
{
    std::lock_guard lock(_texLock);
    _texImage = QImage();
    _texStamp = 0;
}
