/*
 * Replaces parts of the application's style with pixmap drawing. The constructor loads the images
 * once per style, and the draw overrides pick out the elements they skin and pass the rest to
 * QProxyStyle. Titles take the colours and offsets in SkinColors, while each widget's "tag" and
 * "skinSmall" properties are read at drawing time, so one style object can serve differently
 * shaped buttons. shared() keeps one style per prefix, and apply() is the usual way to put it on a
 * widget.
 */
#include "Interface/SkinStyle.h"

#include "Platform/ImageLoader.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace {

ThreePartImages threePart(const QString &prefix, const QString &left, const QString &middle, const QString &right,
                          const QString &active)
{
    // The order must match the fields of ThreePartImages, plain before active for each piece. No
    // fallback is given, so a missing active image stays null and its piece is skipped while
    // pressed.
    return {skinImage(prefix, left),   skinImage(prefix, left, active),  skinImage(prefix, middle),
            skinImage(prefix, middle, active), skinImage(prefix, right), skinImage(prefix, right, active)};
}

SkinColors colorsOfPrefix(const QString &prefix)
{
    if (prefix == QLatin1String("HUD"))
        return {QColor::fromRgbF(1, 1, 1, 0.75f), 3, 1};
    return {QColor(0xe8, 0xec, 0xf0), 0, 0};
}

bool isSmall(const QWidget *widget)
{
    // An unset property reads as false, so a control is of regular size unless marked.
    return widget && widget->property("skinSmall").toBool();
}

int tagOf(const QWidget *widget)
{
    // An unset tag reads as 0, which gives a button round at both ends.
    return widget ? widget->property("tag").toInt() : 0;
}

}

SkinStyle::SkinStyle(const QString &prefix, const SkinColors &colors) : _prefix(prefix), _colors(colors)
{
    const QString pressed = QStringLiteral("Pressed");
    for (int tag : {-1, 0, 1}) {
        const SkinGeometry::ButtonCaps caps = SkinGeometry::buttonCaps(tag);
        // Tags -1, 0 and 1 fill slots 0, 1 and 2, the same slots that buttonImages() picks by
        // sign.
        _buttons[tag + 1] = threePart(prefix, caps.left, QStringLiteral("ButtonMid"), caps.right, pressed);
    }
    _popUp = threePart(prefix, QStringLiteral("PopUpLeft"), QStringLiteral("PopUpMid"), QStringLiteral("PopUpRight"),
                       pressed);
    const QString plain;
    const QString variants[3] = {plain, pressed, QStringLiteral("Disabled")};
    // Index 0 holds the checked images and 1 the unchecked ones, whatever the loop variable's name
    // suggests; drawCheckBox() relies on this order.
    const QString parts[2] = {QStringLiteral("CheckBoxOn"), QStringLiteral("CheckBoxOff")};
    for (int on = 0; on < 2; ++on)
        for (int v = 0; v < 3; ++v)
            _checkBox[on][v] = skinImage(prefix, parts[on], variants[v], &plain);
    _sliderKnob = skinImage(prefix, QStringLiteral("SliderKnob"));
    // These two names carry no prefix, so every skin has the same slider bar and knob image.
    _bar = loadNamedPixmap(QStringLiteral("bar_on2"));
    _barKnob = loadNamedPixmap(QStringLiteral("bar_icon"));
}

SkinStyle *SkinStyle::shared(const QString &prefix)
{
    // The QPointer turns null when the application object deletes its child style, so a later call
    // makes a new one instead of returning a dangling pointer.
    static QHash<QString, QPointer<SkinStyle>> styles;
    QPointer<SkinStyle> &style = styles[prefix];
    if (!style) {
        style = new SkinStyle(prefix, colorsOfPrefix(prefix));
        // Needs the application object to exist already; without it the style would have no owner.
        style->setParent(qApp);
    }
    return style;
}

void SkinStyle::apply(QWidget *widget, const QString &prefix)
{
    // setStyle() does not take ownership, which is what lets many widgets use one style.
    widget->setStyle(shared(prefix));
}

const ThreePartImages &SkinStyle::buttonImages(int tag) const
{
    // Only the sign of the tag counts: -5 takes the same images as -1.
    return _buttons[tag < 0 ? 0 : tag == 0 ? 1 : 2];
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element == PE_IndicatorCheckBox) {
        drawCheckBox(option, painter);
        return;
    }
    // The skinned bezel already shows the focus and the frame.
    if (element == PE_FrameFocusRect || element == PE_PanelButtonCommand)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    switch (element) {
    case CE_PushButtonBevel:
        drawButtonBevel(option, painter, widget);
        return;
    case CE_PushButtonLabel:
        drawButtonLabel(option, painter, widget);
        return;
    case CE_ComboBoxLabel:
        drawComboBoxLabel(option, painter, widget);
        return;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (control == CC_ComboBox) {
        // Sunken or on selects the active images. They are drawn from the rect's top edge, without
        // the vertical centring that buttons get.
        _popUp.draw(*painter, option->rect, option->state & (State_Sunken | State_On));
        return;
    }
    if (control == CC_Slider) {
        drawSlider(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                const QWidget *widget) const
{
    const QRect standard = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control == CC_Slider && subControl == SC_SliderHandle && !_sliderKnob.isNull()) {
        // The knob keeps the standard size; its image is centred on it.
        QRect knob = SkinGeometry::sliderKnobRect(standard, _sliderKnob.width());
        // Replaces the top that sliderKnobRect() computed, so only its x and size remain: a knob
        // 10 high in a slider 22 high starts at 6. The lower bound of 0 keeps the top of a taller
        // knob in view.
        knob.moveTop(std::max(0, (option->rect.height() - knob.height()) / 2));
        return knob;
    }
    return standard;
}

void SkinStyle::drawButtonBevel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const ThreePartImages &images = buttonImages(tagOf(widget));
    const QRect frame = option->rect;
    // Measured on the plain left cap even while pressed, so the bezel does not jump when the two
    // images differ in height.
    const int top = SkinGeometry::buttonBezelTop(frame, images.left.height());
    images.draw(*painter, QRect(frame.x(), top, frame.width(), frame.height()), option->state & State_Sunken);
}

void SkinStyle::drawButtonLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button)
        return;
    // The option is const and belongs to the caller, so the shift and the title colour go into a
    // copy, which the base style then draws.
    QStyleOptionButton label = *button;
    // Negative moves up: a regular "HUD" button's title rises by 3, a small one's by 1.
    label.rect.translate(0, -(isSmall(widget) ? _colors.smallTitleOffset : _colors.titleOffset));
    label.palette.setColor(QPalette::ButtonText, _colors.title);
    QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
}

void SkinStyle::drawCheckBox(const QStyleOption *option, QPainter *painter) const
{
    // A mixed state counts as on.
    const int set = option->state & State_Off ? 1 : 0;
    // Disabled is tested first and wins over pressed; the numbers are the second index of
    // _checkBox.
    const int variant = !(option->state & State_Enabled) ? 2 : option->state & State_Sunken ? 1 : 0;
    const QPixmap &image = _checkBox[set][variant];
    if (!image.isNull())
        painter->drawPixmap(option->rect.x(), option->rect.y() + 1, image);
}

void SkinStyle::drawComboBoxLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!box)
        return;
    // The base style's edit field gives the title's x, y and height; popUpTitleRect() sets the
    // width that leaves room for the arrows.
    const QRect title = SkinGeometry::popUpTitleRect(
        QProxyStyle::subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget), box->rect);
    // Saved so that the title's pen does not leak into what the caller draws next.
    painter->save();
    painter->setPen(_colors.title);
    // The text is shortened with an ellipsis to the title's width, so a long entry does not run
    // into the arrows.
    painter->drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(box->currentText, Qt::ElideRight, title.width()));
    painter->restore();
}

void SkinStyle::drawSlider(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const QRect groove = QProxyStyle::subControlRect(CC_Slider, option, SC_SliderGroove, widget);
    // The bar is stretched to the groove's width but keeps its own height, centred on the groove:
    // a bar 6 high starts 3 above the centre line.
    if (!_bar.isNull())
        painter->drawPixmap(QRect(groove.x(), groove.center().y() - _bar.height() / 2, groove.width(), _bar.height()),
                            _bar);
    // Asks this class's own override, so the drawn knob sits in the same rectangle the slider is
    // given for its handle.
    const QRect knob = subControlRect(CC_Slider, option, SC_SliderHandle, widget);
    // _barKnob is the image that shows, at its own size; _sliderKnob is never drawn, its width
    // only shifts the handle in subControlRect().
    if (!_barKnob.isNull())
        painter->drawPixmap(knob.x() + (knob.width() - _barKnob.width()) / 2,
                            knob.y() + (knob.height() - _barKnob.height()) / 2, _barKnob);
}
