/*
 * Draws the seek bar and turns pointer positions into times. positionOfTime() and timeAtPosition()
 * map between seconds and pixels; painting, pressing and the tool tip all go through them. A press
 * or drag stores the new time in _value and then emits seekRequested(), so a listener reads the
 * target from value(). The duration scales the mapping and limits the values and repeat ranges set
 * later, so it has to be set before them. The repeat band's rules sit in SeekRepeatRange, which
 * knows nothing of the widget.
 */
#include "Interface/SeekSlider.h"

#include "Platform/ImageLoader.h"
#include "Shared/ZelvikFunctions.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The cap keeps infinity and huge times within what a 64-bit qsizetype can hold; converting them
// directly would be undefined.
qsizetype wholeSeconds(float seconds)
{
    // Cut toward zero; negative and not-a-number give 0.
    return seconds > 0 ? qsizetype(std::min(seconds, 1e15f)) : 0;
}

}

ZRange SeekRepeatRange::range() const
{
    // The length is cut from the difference, not taken between the cut ends: 1.5 to 4.2 gives
    // location 1 and length 2. A cleared range gives 0 and 0.
    return {wholeSeconds(_beginning), wholeSeconds(_end - _beginning)};
}

// The end is cut to max: location 90 with length 20 and a max of 100 becomes 90 to 100. The
// beginning goes first, and whatever end it leaves is then replaced by setEnd().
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
    // Tested after the new beginning is stored: with 10 to 20 set and a max of 100, a beginning of
    // 30 gives 30 to 100. A cleared range gets its end here too, since its end is -1.
    if (!enabled())
        _end = max;
}

void SeekRepeatRange::setEnd(float time, float min)
{
    _end = time;
    // With 10 to 20 set and a min of 0, an end of 5 gives 0 to 5. After a clear the beginning is
    // -1, so it becomes min as well.
    if (!enabled())
        _beginning = min;
}

SeekBarImages SeekBarImages::named()
{
    const QPixmap on = loadNamedPixmap(QStringLiteral("bar_on6"));
    const QPixmap off = loadNamedPixmap(QStringLiteral("bar_off5"));
    return {on, on, on, off, off, loadNamedPixmap(QStringLiteral("bar_icon"))};
}

std::vector<int> seekBarTileStarts(float p, int unit, int end)
{
    std::vector<int> starts;
    if (unit <= 0)
        return starts;
    // Rounding down keeps the tile pattern fixed while p grows: p 25, unit 10 and end 50 give 20,
    // 30 and 40. The first tile may thus start left of p.
    const int whole = p > 0 ? int(p) : 0;
    for (int x = whole - whole % unit; x < end; x += unit)
        starts.push_back(x);
    return starts;
}

SeekSlider::SeekSlider(float knobSize, QWidget *parent, const QColor &repeatBandColor)
    : QWidget(parent), _knobSize(knobSize), _repeatBandColor(repeatBandColor), _images(SeekBarImages::named()),
      _toolTip(new QLabel)
{
    // Without tracking, move events come only while a button is held, and the time tool tip would
    // not follow a hovering pointer.
    setMouseTracking(true);
    // The label is a window of its own, and these flags keep it from taking the focus;
    // windowShowsToolTip() depends on the slider's window staying active.
    _toolTip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    _toolTip->setAttribute(Qt::WA_ShowWithoutActivating);
    _toolTip->setFixedSize(58, 14);
    _toolTip->setAlignment(Qt::AlignCenter);
    _toolTip->setWindowOpacity(0.9);
    QFont font = _toolTip->font();
    font.setPointSizeF(8);
    _toolTip->setFont(font);
    _toolTip->setAutoFillBackground(true);
    QPalette palette = _toolTip->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.85f));
    palette.setColor(QPalette::WindowText, Qt::white);
    _toolTip->setPalette(palette);
}

SeekSlider::~SeekSlider()
{
    // The label was made without a parent, so no QObject parent deletes it.
    delete _toolTip;
}

void SeekSlider::setToolTipTextColor(const QColor &color)
{
    QPalette palette = _toolTip->palette();
    palette.setColor(QPalette::WindowText, color);
    _toolTip->setPalette(palette);
}

void SeekSlider::setBarImages(const SeekBarImages &images)
{
    _images = images;
    update();
}

void SeekSlider::setDuration(float duration)
{
    _duration = std::max(duration, 0.0f);
    if (_duration == 0)
        hideMouseTimeToolTip();
    update();
}

void SeekSlider::setValue(float time)
{
    // Clamps to the current duration; while that is still 0, every time becomes 0.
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
    // While the duration is 0, a range that starts later than 0 is cleared.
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
    // The knob's centre travels from half a knob to the width less half a knob. With width 208,
    // knob 8 and duration 100, time 50 lies at 4 + 100 + 1 = 105.
    return _knobSize / 2 + share + 1;
}

float SeekSlider::timeAtPosition(float x) const
{
    const float span = float(width()) - _knobSize;
    // The span test also guards the division below when the bar is no wider than the knob.
    if (x < _knobSize / 2 || !(span > 0))
        return 0;
    // The last half knob gives the exact duration, fraction included, so the very end can be
    // reached.
    if (x >= _knobSize / 2 + span)
        return _duration;
    // Position 105 in a bar of width 208 with knob 8 and duration 100 gives 101 * 100 / 200 =
    // 50.5, cut to 50.
    return std::trunc((x - _knobSize / 2) * _duration / span);
}

void SeekSlider::seekToPosition(float x)
{
    // Stored before the signal, because seekRequested() carries no time and its receivers read
    // value().
    _value = timeAtPosition(x);
    update();
    emit seekRequested();
}

void SeekSlider::mousePressEvent(QMouseEvent *event)
{
    // Only the indexed part can be sought.
    const float x = float(event->position().x());
    // A refused press leaves _tracking off, so the moves after it do not seek.
    if (event->button() != Qt::LeftButton || !isEnabled() || x > positionOfTime(_indexedDuration))
        return;
    _tracking = true;
    seekToPosition(x);
}

void SeekSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (_tracking)
        seekToPosition(float(event->position().x()));
    mouseMoved(event->position());
}

void SeekSlider::mouseReleaseEvent(QMouseEvent *)
{
    _tracking = false;
}

void SeekSlider::leaveEvent(QEvent *)
{
    // A point outside the bounds makes mouseMoved() take the time as -1 and hide the tool tip.
    mouseMoved(QPointF(-1, -1));
}

void SeekSlider::hideEvent(QHideEvent *)
{
    hideMouseTimeToolTip();
}

void SeekSlider::mouseMoved(const QPointF &position)
{
    // -1 marks a pointer outside the slider; real times are 0 or more.
    const float time = rect().contains(position.toPoint()) ? timeAtPosition(float(position.x())) : -1;
    // Times are whole seconds for most of the bar, so small moves within one second leave the tool
    // tip where it is.
    if (time == _mouseTime)
        return;
    _mouseTime = time;
    if (time >= 0 && _duration > 0 && windowShowsToolTip())
        showMouseTimeToolTip(position);
    else
        hideMouseTimeToolTip();
}

bool SeekSlider::windowShowsToolTip() const
{
    // A window that never takes the keyboard (the play panel) shows it while
    // the application is active; any other while it is the active window.
    const QWidget *panel = window();
    if (panel->windowFlags() & Qt::WindowDoesNotAcceptFocus)
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    return panel->isActiveWindow();
}

void SeekSlider::showMouseTimeToolTip(const QPointF &position)
{
    _toolTip->setText(timeStringFromSeconds(_mouseTime));
    const QPoint top = mapToGlobal(QPoint(int(position.x()), 0));
    // Centred on the pointer with its lower edge at the slider's top: a pointer at global x 500
    // puts the 58 wide tip at 471.
    _toolTip->move(top.x() - _toolTip->width() / 2, top.y() - _toolTip->height());
    _toolTip->show();
    _toolTip->raise();
}

void SeekSlider::hideMouseTimeToolTip()
{
    _toolTip->hide();
    _toolTip->clear();
}

void SeekSlider::drawBar(QPainter &painter) const
{
    const QRect bounds = rect();
    const int height = _images.left.isNull() ? 6 : _images.left.height();
    const QRect bar(0, (bounds.height() - height) / 2, bounds.width(), height);
    int x0 = bar.x() + _images.left.width();
    if (!_images.left.isNull())
        painter.drawPixmap(bar.x(), bar.y(), _images.left);
    // An indexed duration of 0 draws the whole bar as indexed, just as one equal to the duration
    // does.
    const bool partial = _indexedDuration != 0 && _indexedDuration != _duration;
    if (partial) {
        const float p = positionOfTime(_indexedDuration);
        if (!_images.middle.isNull())
            painter.drawPixmap(QRectF(x0, bar.y(), p - x0, height), _images.middle, _images.middle.rect());
        // A missing tile has width 0, for which seekBarTileStarts() returns no starts.
        const int unit = _images.unindexedTile.width();
        const int end = bar.x() + bar.width() - _images.unindexedRight.width();
        // The last tile is cropped, not squeezed: source and target share the reduced width. A 10
        // wide tile at 40 with end 45 shows its first 5 columns.
        for (int x : seekBarTileStarts(p, unit, end))
            painter.drawPixmap(QRect(x, bar.y(), std::min(unit, end - x), height), _images.unindexedTile,
                               QRect(0, 0, std::min(unit, end - x), _images.unindexedTile.height()));
        if (!_images.unindexedRight.isNull())
            painter.drawPixmap(end, bar.y(), _images.unindexedRight);
    } else {
        const int end = bar.x() + bar.width() - _images.right.width();
        if (!_images.middle.isNull())
            painter.drawPixmap(QRect(x0, bar.y(), end - x0, height), _images.middle);
        if (!_images.right.isNull())
            painter.drawPixmap(end, bar.y(), _images.right);
    }
    if (_repeat.beginning() >= 0) {
        // The band is inset by 1 at both ends and centred on the bar's height: a knob of 10 over a
        // bar 6 high gives a band 8 high, starting 1 above the bar.
        const qreal b = positionOfTime(_repeat.beginning()) + 1, f = positionOfTime(_repeat.end()) - 1;
        const QColor band = _repeatBandColor.isValid() ? _repeatBandColor : QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.8f);
        painter.fillRect(QRectF(b, bar.y() + (height - (_knobSize - 2)) / 2, f - b, _knobSize - 2), band);
    }
}

void SeekSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source mode writes the translucent colour with its alpha instead of blending it over what is
    // there. SourceOver has to return before the images are drawn, or their transparent parts
    // would erase the background.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.8f));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Set after the background fill, so only the bar and its band fade.
    if (!isEnabled())
        painter.setOpacity(0.5);
    drawBar(painter);
    if (!isEnabled() || _images.knob.isNull())
        return;
    // The knob's square of the knob size; its image is centred on it.
    const QPointF centre(positionOfTime(_value) - 1, std::trunc((height() - _knobSize) / 2) + _knobSize / 2);
    const QSizeF size = _images.knob.deviceIndependentSize();
    painter.drawPixmap(QPointF(centre.x() - size.width() / 2, centre.y() - size.height() / 2), _images.knob);
}
