#pragma once
// The dashcam interface's horizontal slider, drawn from images by its
// TRSliderCell; without any image it looks and behaves like a standard slider.
#include "Interface/TRSliderCell.h"

#include <QSlider>
#include <memory>

class TRSlider : public QSlider {
    Q_OBJECT
public:
    // A slider with a plain cell (no images).
    explicit TRSlider(QWidget *parent = nullptr);
    ~TRSlider() override;

    // Nothing when the cell initialiser gives nothing (every image null).
    static std::unique_ptr<TRSlider> initWithKnobImage(const QImage &knobImage);
    static std::unique_ptr<TRSlider> initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                       const QImage &barLeftAgeImage,
                                                       const QImage &andbarRightAgeImage);
    static std::unique_ptr<TRSlider> initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                       const QImage &barFillBeforeKnobImage,
                                                       const QImage &barLeftAgeImage,
                                                       const QImage &barRightAgeImage);

    // Gives the slider the dashcam interface's five images: "bar_icon",
    // "bar_on6", "bar_off5", "bar_left_age" and "bar_right_age".
    void loadDashcamImages();

    QImage knobImage() const { return _cell->knobImage(); }
    QImage barFillImage() const { return _cell->barFillImage(); }
    QImage barFillBeforeKnobImage() const { return _cell->barFillBeforeKnobImage(); }
    QImage barLeftAgeImage() const { return _cell->barLeftAgeImage(); }
    QImage barRightAgeImage() const { return _cell->barRightAgeImage(); }
    void setKnobImage(const QImage &image);
    void setBarFillImage(const QImage &image);
    void setBarFillBeforeKnobImage(const QImage &image);
    void setBarLeftAgeImage(const QImage &image);
    void setBarRightAgeImage(const QImage &image);

    const TRSliderCell &cell() const { return *_cell; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Every change, and every request to repaint a part, repaints the whole
    // slider, so the knob and the fill never leave traces.
    void sliderChange(SliderChange change) override;

private:
    TRSlider(std::unique_ptr<TRSliderCell> cell, QWidget *parent);
    static std::unique_ptr<TRSlider> withCell(std::unique_ptr<TRSliderCell> cell);
    void imagesChanged();

    std::unique_ptr<TRSliderCell> _cell;
};
