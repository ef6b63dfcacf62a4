#include "ZSubtitleItem.h"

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

ZSubtitleItem::ZSubtitleItem(std::optional<ZAttributedString> string, std::optional<QImage> image,
                             float beginTime, float endTime)
    : _string(std::move(string)), _image(std::move(image)), _beginTime(beginTime), _endTime(endTime)
{
}

void ZSubtitleItem::appendString(const ZAttributedString &string)
{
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
    std::unique_lock lock(_texLock, std::try_to_lock);
    if (!lock.owns_lock() || _texStamp != stamp)
        return {};
    return _texImage;
}

void ZSubtitleItem::setTexImage(const QImage &image, int32_t stamp)
{
    std::lock_guard lock(_texLock);
    _texImage = image;
    _texStamp = image.isNull() ? 0 : stamp;
}

void ZSubtitleItem::releaseTexImage()
{
    std::lock_guard lock(_texLock);
    _texImage = QImage();
    _texStamp = 0;
}
