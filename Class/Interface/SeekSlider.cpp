#include "Interface/SeekSlider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

qsizetype wholeSeconds(float seconds)
{
    // Cut toward zero; negative and not-a-number give 0.
    return seconds > 0 ? qsizetype(std::min(seconds, 1e15f)) : 0;
}

}

ZRange SeekRepeatRange::range() const
{
    return {wholeSeconds(_beginning), wholeSeconds(_end - _beginning)};
}

void SeekRepeatRange::setRange(const ZRange &range, float min, float max)
{
    const float location = float(range.location);
    if (min <= location && location <= max && range.length > 0) {
        setBeginning(location, max);
        setEnd(std::min(location + float(range.length), max), min);
    } else {
        clear();
    }
}

void SeekRepeatRange::setBeginning(float time, float max)
{
    _beginning = time;
    if (!enabled())
        _end = max;
}

void SeekRepeatRange::setEnd(float time, float min)
{
    _end = time;
    if (!enabled())
        _beginning = min;
}

SeekSlider::SeekSlider(float knobSize, QWidget *parent) : QWidget(parent), _knobSize(knobSize)
{
    setMouseTracking(false);
}

void SeekSlider::setDuration(float duration)
{
    _duration = std::max(duration, 0.0f);
    update();
}

void SeekSlider::setValue(float time)
{
    _value = std::clamp(time, 0.0f, _duration);
    update();
}

void SeekSlider::setIndexedDuration(float duration)
{
    _indexedDuration = duration;
    update();
}

void SeekSlider::setRepeatRange(const ZRange &range)
{
    _repeat.setRange(range, 0, _duration);
    update();
}

void SeekSlider::setRepeatBeginning(float time)
{
    _repeat.setBeginning(time, _duration);
    update();
}

void SeekSlider::setRepeatEnd(float time)
{
    _repeat.setEnd(time, 0);
    update();
}

void SeekSlider::clearRepeat()
{
    _repeat.clear();
    update();
}

float SeekSlider::positionOfTime(float time) const
{
    // Without a duration every time sits at the start of the bar.
    const float share = _duration > 0 ? (float(width()) - _knobSize) * time / _duration : 0.0f;
    return _knobSize / 2 + share + 1;
}

float SeekSlider::timeAtPosition(float x) const
{
    const float span = float(width()) - _knobSize;
    if (x < _knobSize / 2 || !(span > 0))
        return 0;
    if (x >= _knobSize / 2 + span)
        return _duration;
    return std::trunc((x - _knobSize / 2) * _duration / span);
}

void SeekSlider::seekToPosition(float x)
{
    _value = timeAtPosition(x);
    update();
    emit seekRequested();
}

void SeekSlider::mousePressEvent(QMouseEvent *event)
{
    // Only the indexed part can be sought.
    const float x = float(event->position().x());
    if (event->button() != Qt::LeftButton || !isEnabled() || x > positionOfTime(_indexedDuration))
        return;
    _tracking = true;
    seekToPosition(x);
}

void SeekSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (_tracking)
        seekToPosition(float(event->position().x()));
}

void SeekSlider::mouseReleaseEvent(QMouseEvent *)
{
    _tracking = false;
}

void SeekSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    const qreal barHeight = std::min<qreal>(6, bounds.height());
    const QRectF bar(0, (bounds.height() - barHeight) / 2, bounds.width(), barHeight);
    painter.fillRect(bounds, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.8f));
    const bool partial = _indexedDuration != 0 && _indexedDuration != _duration;
    const qreal indexedEnd = partial ? positionOfTime(_indexedDuration) : bar.right();
    painter.fillRect(QRectF(bar.left(), bar.top(), indexedEnd - bar.left(), bar.height()),
                     isEnabled() ? QColor(90, 150, 230) : QColor(110, 110, 110));
    painter.fillRect(QRectF(indexedEnd, bar.top(), bar.right() - indexedEnd, bar.height()), QColor(70, 70, 70));
    if (_repeat.beginning() >= 0) {
        const qreal b = positionOfTime(_repeat.beginning()) + 1, f = positionOfTime(_repeat.end()) - 1;
        painter.fillRect(QRectF(b, (bounds.height() - (_knobSize - 2)) / 2, f - b, _knobSize - 2),
                         QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.9f));
    }
    const qreal knobLeft = positionOfTime(_value) - _knobSize / 2 - 1;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(isEnabled() ? Qt::white : Qt::gray);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(knobLeft, std::trunc((bounds.height() - _knobSize) / 2), _knobSize, _knobSize));
}
