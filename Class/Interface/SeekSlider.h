#pragma once
// The seek bar: its value is the play time in seconds and its maximum the
// duration. It shows how far the movie is indexed (only that part takes
// presses) and a repeat range as a band. A press and every drag movement ask
// for a seek (`seekRequested`); the release does not. Drawn plainly with the
// painter; main thread.
#include "ZelvikString.h"

#include <QWidget>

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
    explicit SeekSlider(float knobSize = 8, QWidget *parent = nullptr);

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

signals:
    // The user pressed or dragged the knob to value().
    void seekRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void seekToPosition(float x);

    float _knobSize;
    float _duration = 0;
    float _value = 0;
    float _indexedDuration = 0;
    SeekRepeatRange _repeat;
    bool _tracking = false;
};
