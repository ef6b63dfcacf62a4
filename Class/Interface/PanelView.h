#pragma once
// A plain backdrop behind a group of the main window's items: a rounded
// rectangle filled a little lighter (or darker) than the window, with a thin
// edge. Drawn with the painter, which costs far less than a style sheet.
#include <QColor>
#include <QWidget>

class PanelView : public QWidget {
public:
    PanelView(QWidget *parent, const QColor &fill, const QColor &edge, qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _fill;
    QColor _edge;
    qreal _radius;
};
