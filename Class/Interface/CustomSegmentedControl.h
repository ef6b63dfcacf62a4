#pragma once
// A row of segments of which one may be selected, drawn from a skin's
// "Segmented" images (regular or small size; the mini size has none and
// draws only its labels). A click on a segment selects it and reports it.
#include "Interface/SkinDrawing.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class CustomSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit CustomSegmentedControl(const QStringList &labels, QWidget *parent = nullptr);

    // Loads the images of the prefix for the control size and keeps the colours.
    void setImageName(const QString &prefix, const QColor &titleColor, const QColor &selectedTitleColor);
    void setControlSize(SkinGeometry::ControlSize size);
    SkinGeometry::ControlSize controlSize() const { return _size; }

    int segmentCount() const { return int(_labels.size()); }
    QString labelForSegment(int segment) const { return _labels.value(segment); }
    // -1: none.
    int selectedSegment() const { return _selected; }
    void setSelectedSegment(int segment);
    // The segment's own span, the control divided in equal parts.
    QRect segmentRect(int segment) const;

    QSize sizeHint() const override;

signals:
    void segmentClicked(int segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void loadImages();

    QStringList _labels;
    int _selected = -1;
    SkinGeometry::ControlSize _size = SkinGeometry::ControlSize::Regular;
    QString _prefix;
    ThreePartImages _images;
    QPixmap _separator;
    QColor _titleColor{0xe8, 0xec, 0xf0};
    QColor _selectedTitleColor{Qt::white};
};
