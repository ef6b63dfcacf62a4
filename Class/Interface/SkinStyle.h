#pragma once
// A style that draws push buttons, check boxes, pop-ups (combo boxes) and
// sliders from a skin's images, leaving everything else to the application's
// style. A control gets a skin by being given the skin's style: it keeps its
// title, state, value and connections. One style is shared per skin prefix
// ("" for the main window, "HUD" for the floating panels).
//
// Widget properties read: "tag" (int) chooses a button's caps (below 0 round
// left and flat right, 0 round at both ends, above 0 flat left and round
// right); "skinSmall" (bool) marks a control of the small size.
#include "Interface/SkinDrawing.h"

#include <QColor>
#include <QProxyStyle>

struct SkinColors {
    QColor title;          // button and pop-up titles
    int titleOffset = 0;   // a button's title moves up by it (regular size)
    int smallTitleOffset = 0;
};

class SkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    SkinStyle(const QString &prefix, const SkinColors &colors);

    // The shared style of a prefix, made on first use; owned by the
    // application object.
    static SkinStyle *shared(const QString &prefix);
    // Gives the widget the skin of a prefix.
    static void apply(QWidget *widget, const QString &prefix);

    const QString &prefix() const { return _prefix; }
    const SkinColors &colors() const { return _colors; }
    const ThreePartImages &buttonImages(int tag) const;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;

private:
    void drawButtonBevel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawButtonLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawCheckBox(const QStyleOption *option, QPainter *painter) const;
    void drawComboBoxLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawSlider(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;

    QString _prefix;
    SkinColors _colors;
    // Buttons by tag: below 0, 0, above 0.
    ThreePartImages _buttons[3];
    ThreePartImages _popUp;
    // Check boxes: on and off, each plain, pressed and disabled.
    QPixmap _checkBox[2][3];
    QPixmap _sliderKnob;
    QPixmap _bar;
    QPixmap _barKnob;
};
