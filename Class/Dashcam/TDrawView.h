#pragma once
// The G-sensor graph view: the X, Y and Z curves (blue, red, green, 1 point
// wide) and the play-position cursor (purple, 2 points wide), drawn with y
// growing upward from the bottom edge. The window stacks a cursor view over
// a curve view; both draw nothing until given their paths.
#include <QPainterPath>
#include <QWidget>
#include <cstdint>
#include <span>

class TDrawView : public QWidget {
    Q_OBJECT
public:
    explicit TDrawView(QWidget *parent = nullptr);

    void setGSensorXPathWithArr(std::span<const float> samples);
    void setGSensorYPathWithArr(std::span<const float> samples);
    void setGSensorZPathWithArr(std::span<const float> samples);
    // Lengths in whole seconds; a total of 0 shows no cursor.
    void setGSensorLineWithTotalTime(int32_t total, int32_t currTime);
    void refreshGraph();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPainterPath mGSensorXPath;
    QPainterPath mGSensorYPath;
    QPainterPath mGSensorZPath;
    QPainterPath mGSensorLinePath;
};
