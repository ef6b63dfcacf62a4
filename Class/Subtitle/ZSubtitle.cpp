/*
 * Keeps the cues of one subtitle track in a list guarded by _itemsLock and finds the cue for a
 * given time. Timed text is split and joined where it overlaps cues with known ends, while images
 * and pictures are appended in the order they come. Cues may be added with an open end, which
 * checkEndTimes closes once the list is filled. Lookups start at the index found last, kept in
 * _indexCache under the same lock. The helpers insertItem, lastIndexBeginningAtOrBefore,
 * chargeHeld and indexAtTimeLocked take no lock, so their callers must hold it.
 */
#include "ZSubtitle.h"

#include "Platform/Localization.h"
#include "Platform/NotificationCenter.h"
#include "Shared/ZelvikApp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const ZAttributedString &lineBreak()
{
    static const ZAttributedString text(QStringLiteral("\n"));
    return text;
}

// What holding the text in a cue costs: its characters, and a share for
// each styled run and for the cue itself.
qint64 holdingCost(const ZAttributedString &string)
{
    // Ten characters in two runs cost 10 + 128 + 64 = 202.
    return string.length() + 64 * qint64(string.runs().size()) + 64;
}

// The older text, a line break, the newer text.
ZAttributedString joined(const ZAttributedString &older, const ZAttributedString &newer)
{
    ZAttributedString text = older;
    text.append(lineBreak());
    text.append(newer);
    return text;
}

}

QStringList ZSubtitle::fileExtensions()
{
    static const QStringList extensions = ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Subtitle-"));
    return extensions;
}

ZSubtitle::ZSubtitle(const QUrl &url)
    : _url(url), _name(ZLocalized("Unnamed")), _language(ZLocalized("Unknown Language"))
{
}

ZSubtitle::~ZSubtitle()
{
    quitRenderThread();
}

QString ZSubtitle::summary() const
{
    // All three texts go into one arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    QString text = QStringLiteral("%1, %2 (%3)").arg(_type, _name, _language);
    if (!_extraInfo.isEmpty())
        text += QStringLiteral(", ") + _extraInfo;
    return text;
}

QString ZSubtitle::UIName() const
{
    // Track "Track 1", name "Commentary" and language "English" give "Track 1 - Commentary
    // (English)"; empty parts drop out with their punctuation.
    QString text = _trackName;
    // A track named by its place only is not named twice.
    if (!_name.isEmpty() && _name != _trackName)
        text = text.isEmpty() ? _name : QStringLiteral("%1 - %2").arg(text, _name);
    if (!_language.isEmpty())
        text = text.isEmpty() ? _language : QStringLiteral("%1 (%2)").arg(text, _language);
    return text.isEmpty() ? ZLocalized("Unknown Subtitle") : text;
}

bool ZSubtitle::checkDefaultLanguage(const QStringList &identifiers) const
{
    for (const QString &identifier : identifiers) {
        // Every string contains the empty one, so an empty identifier would match any track.
        if (identifier.isEmpty())
            continue;
        for (const QString *field : {&_name, &_language, &_extraInfo})
            if (field->contains(identifier, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

void ZSubtitle::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    {
        // The lock ends with this block, before the notification is posted, so observers do not
        // run under it.
        std::lock_guard lock(_itemsLock);
        _indexCache = -1;
    }
    NotificationCenter::defaultCenter().post(ZSubtitleEnableChangeNotification, this);
}

bool ZSubtitle::isEmpty() const
{
    std::lock_guard lock(_itemsLock);
    return _items.empty();
}

int ZSubtitle::itemCount() const
{
    std::lock_guard lock(_itemsLock);
    return int(_items.size());
}

ZSubtitleItemPtr ZSubtitle::itemAt(int index) const
{
    std::lock_guard lock(_itemsLock);
    if (index < 0 || size_t(index) >= _items.size())
        return nullptr;
    return _items[size_t(index)];
}

std::vector<ZSubtitleItemPtr> ZSubtitle::items() const
{
    std::lock_guard lock(_itemsLock);
    // The list is copied, so the caller can walk it without the lock, but the cues it points to
    // are still the shared ones.
    return _items;
}

float ZSubtitle::beginTime() const
{
    std::lock_guard lock(_itemsLock);
    return _items.empty() ? 0 : _items.front()->beginTime();
}

float ZSubtitle::endTime() const
{
    std::lock_guard lock(_itemsLock);
    // This is the end of the last cue in the list, not the greatest end among all cues.
    return _items.empty() ? 0 : _items.back()->endTime();
}

void ZSubtitle::insertItem(size_t index, const ZAttributedString &string, float beginTime, float endTime)
{
    _items.insert(_items.begin() + qsizetype(index), ZSubtitleItem::itemWithString(string, beginTime, endTime));
}

int ZSubtitle::lastIndexBeginningAtOrBefore(float time) const
{
    // The text cues are in order of their begins.
    const auto after = std::upper_bound(_items.begin(), _items.end(), time,
                                        [](float t, const ZSubtitleItemPtr &item) { return t < item->beginTime(); });
    return int(after - _items.begin()) - 1;
}

bool ZSubtitle::joinLimitReached() const
{
    std::lock_guard lock(_itemsLock);
    return _joinLimitReached;
}

// Counts one more copy of text and tells whether it may be made. Once the limit is passed the flag
// stays set, and the timed addString ignores further text.
bool ZSubtitle::chargeHeld(const ZAttributedString &string)
{
    _heldCost += holdingCost(string);
    if (_heldCost > JoinGrowthLimit * _givenCost + JoinAllowance)
        _joinLimitReached = true;
    return !_joinLimitReached;
}

// Adds text whose end is not known yet: it lasts until the next text begins. The search runs from
// the back, so text arriving in time order meets its predecessor at once. Text for a begin already
// present is appended to that cue without a line break.
void ZSubtitle::addString(const ZAttributedString &string, float time)
{
    if (!std::isfinite(time))
        return;
    std::lock_guard lock(_itemsLock);
    int predecessor = -1;
    for (size_t i = _items.size(); i-- > 0;) {
        ZSubtitleItem &item = *_items[i];
        if (item.beginTime() == time) {
            item.appendString(string);
            return;
        }
        if (item.beginTime() < time) {
            predecessor = int(i);
            break;
        }
    }
    // The earlier cue is cut where the new text begins: a cue of 2 to 9 ends at 5 when text
    // arrives for 5.
    if (predecessor >= 0) {
        ZSubtitleItem &item = *_items[size_t(predecessor)];
        if (item.isEndOpen() || item.endTime() > time)
            item.setEndTime(time);
    }
    // An empty string only ends the earlier cue and adds none of its own.
    if (!string.isEmpty())
        insertItem(size_t(predecessor + 1), string, time, -1);
}

// Adds text with a known span; a negative end means an open one. Where it overlaps a closed cue,
// the shared stretch becomes one cue with both texts, older first, and the rest of each stays a
// cue of its own.
void ZSubtitle::addString(const ZAttributedString &string, float beginTime, float endTime)
{
    if (!std::isfinite(beginTime) || !std::isfinite(endTime) || beginTime < 0)
        return;
    const bool openEnd = endTime < 0;
    if (!openEnd && endTime < beginTime)
        return;

    std::lock_guard lock(_itemsLock);
    if (_joinLimitReached)
        return;
    // Given text is counted once here, held text at each copy, so comparing the two shows how far
    // the splitting has multiplied it.
    _givenCost += holdingCost(string);
    float b = beginTime;
    const float e = endTime;
    // Each pass either finishes, splits the cue it meets at b (the next pass
    // then meets a cue beginning at b), or moves b forward to a cue's end.
    // Every copy of text is counted before it is made.
    for (;;) {
        // Adding B at 5 to 15 over A at 0 to 10: the first pass splits A at 5, the second appends
        // B to the part from 5 to 10 and moves b to 10, the third inserts B at 10 to 15.
        const int i = lastIndexBeginningAtOrBefore(b);
        if (i < 0) {
            if (!chargeHeld(string))
                return;
            if (_items.empty() || openEnd || e <= _items.front()->beginTime()) {
                insertItem(0, string, b, e);
                return;
            }
            // The part before the first cue stands alone; the rest overlaps.
            const float firstBegin = _items.front()->beginTime();
            insertItem(0, string, b, firstBegin);
            b = firstBegin;
            continue;
        }
        ZSubtitleItem &item = *_items[size_t(i)];
        const float bi = item.beginTime();
        const float ei = item.endTime();
        if (bi == b && ei == e) {
            if (!chargeHeld(string))
                return;
            item.appendString(lineBreak());
            item.appendString(string);
            return;
        }
        // Without an end there is no overlap to compute, so the cues stand side by side and may
        // cover the same time.
        if (openEnd || item.isEndOpen()) {
            if (chargeHeld(string))
                insertItem(size_t(i + 1), string, b, e);
            return;
        }
        if (b >= ei) {
            // After item i; the part that reaches into the next cue, if
            // any, overlaps that one.
            if (!chargeHeld(string))
                return;
            const size_t next = size_t(i + 1);
            if (next >= _items.size() || e <= _items[next]->beginTime()) {
                insertItem(next, string, b, e);
                return;
            }
            const float nextBegin = _items[next]->beginTime();
            insertItem(next, string, b, nextBegin);
            b = nextBegin;
            continue;
        }
        // Only the copy of the older text is charged here; the new text is charged when a later
        // pass places it.
        if (bi < b) {
            // The older cue's part before b stands alone.
            const ZAttributedString older = item.string().value_or(ZAttributedString());
            if (!chargeHeld(older))
                return;
            // The list holds pointers, so item stays valid through the insertion. The front part
            // goes in at i, which moves the shortened cue to i + 1 and keeps the begins in order.
            item.setBeginTime(b);
            insertItem(size_t(i), older, bi, b);
            continue;
        }
        // The older cue begins at b and overlaps the new one.
        if (ei > e) {
            // With A at 2 to 8 and B at 2 to 5, the joined text takes 2 to 5 and A alone keeps 5
            // to 8.
            const ZAttributedString both = joined(item.string().value_or(ZAttributedString()), string);
            if (!chargeHeld(both))
                return;
            item.setBeginTime(e);
            insertItem(size_t(i), both, b, e);
            // An open cue put in order earlier may begin before e.
            for (size_t k = size_t(i) + 1; k + 1 < _items.size() && _items[k + 1]->beginTime() < e; ++k)
                std::swap(_items[k], _items[k + 1]);
            return;
        }
        if (!chargeHeld(string))
            return;
        item.appendString(lineBreak());
        item.appendString(string);
        if (ei == e)
            return;
        // The end lies after b here, since b >= ei was handled above, so each such step moves
        // forward and the loop ends.
        b = ei;
    }
}

void ZSubtitle::addImage(const QImage &image, float beginTime, float endTime, QPoint position)
{
    std::lock_guard lock(_itemsLock);
    // Nothing is sorted here, yet lookups walk the list by begin time, so images have to be added
    // in time order.
    _items.push_back(ZSubtitleItem::itemWithImage(image, beginTime, endTime, position));
}

void ZSubtitle::addPicture(std::shared_ptr<const ZSubtitlePicture> picture, float beginTime, float endTime,
                           QPoint position)
{
    std::lock_guard lock(_itemsLock);
    _items.push_back(ZSubtitleItem::itemWithPicture(std::move(picture), beginTime, endTime, position));
}

void ZSubtitle::checkEndTimes()
{
    std::lock_guard lock(_itemsLock);
    for (size_t i = 0; i < _items.size(); ++i) {
        ZSubtitleItem &item = *_items[i];
        if (!item.isEndOpen())
            continue;
        // An open cue lasts until the next cue begins; the last one gets five seconds.
        item.setEndTime(i + 1 < _items.size() ? _items[i + 1]->beginTime() : item.beginTime() + 5.0f);
    }
}

int ZSubtitle::indexAtTime(float time, int direction)
{
    std::lock_guard lock(_itemsLock);
    const int index = indexAtTimeLocked(time, direction);
    _indexCache = index;
    return index;
}

// Finds the cue covering t, or, when t falls in a gap, the one before (d negative), the one after
// (d positive) or -1 (d zero). With cues at 1 to 3 and 5 to 7, a time of 4 gives index 0, 1 or -1.
// The walk goes backward or forward from the cached index, so a time near the last one asked for
// takes few steps.
int ZSubtitle::indexAtTimeLocked(float t, int d)
{
    const int count = int(_items.size());
    const int i = _indexCache < 0 ? 0 : _indexCache;
    // An empty list ends here too, and gives -1 for any direction.
    if (i >= count)
        return d < 0 ? count - 1 : -1;
    const ZSubtitleItem &start = *_items[size_t(i)];
    if (start.beginTime() > t) {
        int j = i - 1;
        while (j >= 0 && _items[size_t(j)]->beginTime() > t)
            --j;
        if (j < 0)
            return d > 0 ? 0 : -1;
        if (t < _items[size_t(j)]->endTime())
            return j;
        return d < 0 ? j : d > 0 ? j + 1 : -1;
    }
    if (t <= start.endTime())
        return i;
    int k = i + 1;
    // Cues already over at t are passed; the first one left either covers t or lies after the gap.
    while (k < count && !(_items[size_t(k)]->endTime() > t))
        ++k;
    if (k >= count)
        return d < 0 ? count - 1 : -1;
    if (_items[size_t(k)]->beginTime() <= t)
        return k;
    return d > 0 ? k : d < 0 ? k - 1 : -1;
}

ZSubtitleItemPtr ZSubtitle::itemAtTime(float time, int direction)
{
    std::lock_guard lock(_itemsLock);
    const int index = indexAtTimeLocked(time, direction);
    // A miss stores -1, which makes the next lookup start from the first cue.
    _indexCache = index;
    return index < 0 ? nullptr : _items[size_t(index)];
}

float ZSubtitle::prevSubtitleTime(float time)
{
    std::lock_guard lock(_itemsLock);
    if (_items.empty())
        return 0;
    int index = indexAtTimeLocked(time, -1);
    _indexCache = index;
    // Before the first cue there is nothing earlier, so the first cue is used.
    if (index < 0)
        index = 0;
    // The added tenth of a second puts the time just past the cue's begin: for cues at 1 to 3 and
    // 5 to 7, a time of 4 gives 1.1.
    return _items[size_t(index)]->beginTime() + 0.1f;
}

float ZSubtitle::nextSubtitleTime(float time)
{
    std::lock_guard lock(_itemsLock);
    if (_items.empty())
        return FLT_MAX;
    int index = indexAtTimeLocked(time, +1);
    _indexCache = index;
    // After the last cue the lookup finds nothing, and the answer stays with the last cue; only an
    // empty list gives FLT_MAX.
    if (index < 0)
        index = int(_items.size()) - 1;
    return _items[size_t(index)]->beginTime() + 0.1f;
}
