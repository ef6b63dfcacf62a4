#pragma once
// The seek bar: its value is the play time in seconds and its maximum the
// duration. It shows how far the movie is indexed (only that part takes
// presses) and a repeat range as a band, and the time under the pointer in a
// small tool tip above the bar. A press and every drag movement ask for a
// seek (`seekRequested`); the release does not. Drawn from the images
// "bar_on6" (the indexed part), "bar_off5" (the part not yet indexed) and
// "bar_icon" (the knob); main thread.
#include "Shared/ZelvikString.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <vector>

class QLabel;

// The bar's images: caps and middle of the indexed part, tile and right cap
// of the part not indexed, and the knob. A missing image is skipped.
struct SeekBarImages {
    QPixmap left, middle, right, unindexedTile, unindexedRight, knob;
    static SeekBarImages named();
};

// Where the tiles of the part not indexed start: from p rounded down to a
// whole tile, while a tile starts before end. None without a positive unit.
std::vector<int> seekBarTileStarts(float p, int unit, int end);

// The repeat-range rules of the seek bar, apart from drawing.
class SeekRepeatRange {
public:
    // Both -1 when there is no range.
    float beginning() const { return _beginning; }
    float end() const { return _end; }
    bool enabled() const { return 0 <= _beginning && _beginning <= _end; }
    // The beginning and the length, each cut to whole seconds, 0 or more.
    ZRange range() const;

    // A range within [min, max] with a length; anything else clears.
    void setRange(const ZRange &range, float min, float max);
    // The other end moves to the bar's end (max, or min) when the range would
    // not be enabled otherwise.
    void setBeginning(float time, float max);
    void setEnd(float time, float min);
    void clear() { _beginning = _end = -1; }

private:
    float _beginning = -1;
    float _end = -1;
};

class SeekSlider : public QWidget {
    Q_OBJECT
public:
    // The main window's slider has a knob of 8 and no band colour of its own
    // (the band takes the bar's background); the play panel's a knob of 10.
    explicit SeekSlider(float knobSize = 8, QWidget *parent = nullptr, const QColor &repeatBandColor = {});
    ~SeekSlider() override;

    void setBarImages(const SeekBarImages &images);

    float duration() const { return _duration; }
    void setDuration(float duration);
    float value() const { return _value; }
    void setValue(float time);
    float indexedDuration() const { return _indexedDuration; }
    void setIndexedDuration(float duration);

    bool repeatEnabled() const { return _repeat.enabled(); }
    ZRange repeatRange() const { return _repeat.range(); }
    float repeatBeginning() const { return _repeat.beginning(); }
    float repeatEnd() const { return _repeat.end(); }
    void setRepeatRange(const ZRange &range);
    void setRepeatBeginning(float time);
    void setRepeatEnd(float time);
    void clearRepeat();

    // Control coordinates of a time, and the whole second at a position.
    float positionOfTime(float time) const;
    float timeAtPosition(float x) const;

    // The pointer moved to a position in the slider's coordinates (outside
    // its bounds: the pointer left); shows the time there in the tool tip.
    void mouseMoved(const QPointF &position);
    float mouseTime() const { return _mouseTime; }
    // The tool tip (58 x 14) and whether it shows.
    QLabel *toolTipPanel() const { return _toolTip; }
    void setToolTipTextColor(const QColor &color);
    void hideMouseTimeToolTip();

signals:
    // The user pressed or dragged the knob to value().
    void seekRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void seekToPosition(float x);
    void showMouseTimeToolTip(const QPointF &position);
    bool windowShowsToolTip() const;
    void drawBar(QPainter &painter) const;

    float _knobSize;
    float _duration = 0;
    float _value = 0;
    float _indexedDuration = 0;
    SeekRepeatRange _repeat;
    bool _tracking = false;
    QColor _repeatBandColor;
    SeekBarImages _images;
    float _mouseTime = -1;
    QLabel *_toolTip;
};
