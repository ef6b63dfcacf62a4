// The subtitle pane of the preferences window. Style values go straight to
// the movie view with only the changed field's mask bit; position, margins,
// line spacing, letter box, screen margin, encoding and on/off go through
// the application controller's subtitle commands, which confirm themselves.
#include "PreferenceController.h"

#include "AppController.h"
#include "EncodingMenu.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "PlaybackRules.h"
#include "Shared/ZelvikDefaults.h"
#include "Shared/ZelvikFunctions.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "SubtitleAutoFontSize.h"
#include "View/SubtitleAttributes.h"
#include "View/ZMovieView.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The slider's value in its own units.
double sliderValue(const QSlider *slider, double scale)
{
    // The division is in double, so no steps are lost: a slider at 237 with scale 100 gives 2.37.
    return slider->value() / scale;
}

// Puts a stored value on a slider for display only. The blocker holds back valueChanged, which
// would otherwise run the row's action and write the value straight back to the preferences and
// the movie. A value outside the slider's range is held at its nearest end.
void setSliderValue(QSlider *slider, double value, double scale)
{
    const QSignalBlocker blocker(slider);
    // Rounding matters because products can fall just short of a whole step: 0.29 * 100 is
    // slightly below 29, and a plain int cast would give 28.
    slider->setValue(int(std::lround(value * scale)));
}

QString valueText(double value)
{
    return QString::number(value, 'f', 1);
}

// The swatch leaves out the alpha so that a nearly transparent colour can still be recognised on
// the button; the opacity slider beside it shows the alpha.
void paintWell(QPushButton *well, const QColor &color)
{
    QPixmap swatch(36, 14);
    swatch.fill(QColor(color.red(), color.green(), color.blue()));
    well->setIcon(QIcon(swatch));
    well->setIconSize(swatch.size());
}

}

// Builds the controls first and loads the stored values into them last. The menu, the font button
// and the sliders are created without a parent and get one when their layout is installed.
void PreferenceController::initSubtitlePane()
{
    _subtitlePane = new QWidget;
    _subtitlePane->setObjectName(QStringLiteral("_subtitlePane"));
    auto *layout = new QVBoxLayout(_subtitlePane);

    auto *top = new QHBoxLayout;
    _subtitleEnableButton = new QCheckBox(ZLocalized("Enable Subtitles"));
    _subtitleEnableButton->setObjectName(QStringLiteral("_subtitleEnableButton"));
    // Set before the connection is made, so showing the stored state does not run
    // subtitleEnableAction.
    _subtitleEnableButton->setChecked(_defaults.boolForKey(ZKey::SubtitleEnable));
    connect(_subtitleEnableButton, &QCheckBox::toggled, this, &PreferenceController::subtitleEnableAction);
    top->addWidget(_subtitleEnableButton);
    top->addStretch();
    top->addWidget(new QLabel(ZLocalized("Default Encoding:")));
    _subtitleEncodingPopUpButton = new QPushButton;
    _subtitleEncodingPopUpButton->setObjectName(QStringLiteral("_subtitleEncodingPopUpButton"));
    auto *encodings = new QMenu(_subtitleEncodingPopUpButton);
    buildEncodingMenu(encodings, [this](QAction *item) { subtitleEncodingAction(item); });
    const int encoding = int(_defaults.integerForKey(ZKey::SubtitleEncoding));
    for (QAction *item : encodings->actions()) {
        // An action that is not checkable ignores setChecked, so this comes before the tick is
        // set. Separators stay uncheckable, which also makes the loop in subtitleEncodingAction
        // harmless for them.
        item->setCheckable(!item->isSeparator());
        if (!item->isSeparator() && item->data().toInt() == encoding) {
            item->setChecked(true);
            _subtitleEncodingPopUpButton->setText(item->text());
        }
    }
    // setMenu does not take ownership of the menu; the button owns it because it was given as the
    // menu's parent above.
    _subtitleEncodingPopUpButton->setMenu(encodings);
    top->addWidget(_subtitleEncodingPopUpButton);
    layout->addLayout(top);

    auto *box = new QGroupBox;
    box->setObjectName(QStringLiteral("_subtitleBoxView"));
    auto *boxLayout = new QVBoxLayout(box);
    _subtitleDataView = makeSubtitleDataView();
    boxLayout->addWidget(_subtitleDataView);
    layout->addWidget(box);
    // Needs every control that makeSubtitleDataView creates, since it uses their pointers without
    // checking them.
    updateSubtitleDataView();
}

// Creates the rows and wires each control to an action with a tag that says which attribute
// changed. Apart from the letter box height and the screen margin, which are loaded here, the
// values come later from updateSubtitleDataView.
QWidget *PreferenceController::makeSubtitleDataView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("_subtitleDataView"));
    auto *form = new QFormLayout(view);

    _subtitleFontButton = new QPushButton;
    _subtitleFontButton->setObjectName(QStringLiteral("_subtitleFontButton"));
    _subtitleFontButton->setMinimumWidth(260);
    connect(_subtitleFontButton, &QPushButton::clicked, this, &PreferenceController::subtitleFontAction);
    form->addRow(ZLocalized("Font:"), _subtitleFontButton);

    auto *autoSize = new QHBoxLayout;
    _subtitleAutoFontSizeButton = new QCheckBox(ZLocalized("Auto Size"));
    _subtitleAutoFontSizeButton->setObjectName(QStringLiteral("_subtitleAutoFontSizeButton"));
    connect(_subtitleAutoFontSizeButton, &QCheckBox::clicked, this, &PreferenceController::subtitleAutoFontSizeAction);
    _subtitleAutoFontSizeTextField = new QSpinBox;
    _subtitleAutoFontSizeTextField->setObjectName(QStringLiteral("_subtitleAutoFontSizeTextField"));
    // A new spin box stands at 0, so this range moves it to 1 and emits valueChanged. Doing it
    // before the connection keeps that 1 from being stored as the user's choice.
    _subtitleAutoFontSizeTextField->setRange(1, 100);
    connect(_subtitleAutoFontSizeTextField, &QSpinBox::valueChanged, this,
            &PreferenceController::subtitleAutoFontSizeCharsAction);
    _subtitleAutoFontSizeLabelTextField = new QLabel(ZLocalized("characters per line"));
    _subtitleAutoFontSizeLabelTextField->setObjectName(QStringLiteral("_subtitleAutoFontSizeLabelTextField"));
    autoSize->addWidget(_subtitleAutoFontSizeButton);
    autoSize->addWidget(_subtitleAutoFontSizeTextField);
    autoSize->addWidget(_subtitleAutoFontSizeLabelTextField);
    autoSize->addStretch();
    form->addRow(QString(), autoSize);

    // Colours: tags 0/1 text, 2/3 outline, 5/6 shadow (well, opacity).
    static const char *const colorTitles[] = {"Text Color:", "Outline Color:", "Shadow Color:"};
    static const char *const colorNames[] = {"Text", "Stroke", "Shadow"};
    // The titles, names, keys and well tags are parallel arrays. Their order, text, outline,
    // shadow, must also match the indexes that applyColorAttribute derives from a tag.
    const std::array<std::pair<const char *, unsigned>, 3> colorKeys{{
        {ZKey::SubtitleTextColor, SubtitleAttributes::TextColorMask},
        {ZKey::SubtitleStrokeColor, SubtitleAttributes::StrokeColorMask},
        {ZKey::SubtitleShadowColor, SubtitleAttributes::ShadowColorMask},
    }};
    static const int wellTags[] = {0, 2, 5};
    for (size_t i = 0; i < _colorRows.size(); ++i) {
        ColorRow &row = _colorRows[i];
        row.key = colorKeys[i].first;
        row.mask = colorKeys[i].second;
        row.well = new QPushButton;
        row.well->setObjectName(QStringLiteral("_subtitle%1ColorWell").arg(QLatin1String(colorNames[i])));
        row.opacitySlider = new QSlider(Qt::Horizontal);
        row.opacitySlider->setObjectName(QStringLiteral("_subtitle%1OpacitySlider").arg(QLatin1String(colorNames[i])));
        row.opacitySlider->setRange(0, 100);
        row.opacityTextField = new QLabel;
        row.opacityTextField->setMinimumWidth(36);
        const int tag = wellTags[i];
        // The index and tag are captured by value because the loop goes on, while _colors[i] is
        // read at the click, so the dialog opens with the current colour.
        connect(row.well, &QPushButton::clicked, this, [this, i, tag] {
            const QColor chosen = QColorDialog::getColor(_colors[i], this);
            // A cancelled dialog returns an invalid colour, and the old one is then kept.
            if (!chosen.isValid())
                return;
            _colors[i] = chosen;
            subtitleAttributesAction(tag);
        });
        // An opacity slider has the tag after its well: 1, 3 and 6 beside 0, 2 and 5.
        connect(row.opacitySlider, &QSlider::valueChanged, this, [this, tag] { subtitleAttributesAction(tag + 1); });
        auto *line = new QHBoxLayout;
        line->addWidget(row.well);
        line->addWidget(new QLabel(ZLocalized("Opacity")));
        line->addWidget(row.opacitySlider);
        line->addWidget(row.opacityTextField);
        form->addRow(ZLocalized(colorTitles[i]), line);
    }

    // Adds one slider row. QSlider holds whole numbers only, so scale is the number of steps per
    // unit: a range of 0 to 10 with scale 100 becomes 0 to 1000, and step 250 means 2.5. The scale
    // is kept in the row for converting back later.
    auto addSlider = [&](SliderRow &row, const char *title, const char *name, double min, double max, double scale,
                         const std::function<void()> &action) {
        row.scale = scale;
        row.slider = new QSlider(Qt::Horizontal);
        row.slider->setObjectName(QLatin1String(name));
        // Set before the connection below: a range starting at 1, as for the shadow darkness,
        // moves the new slider from 0 to 1 and would otherwise run its action.
        row.slider->setRange(int(min * scale), int(max * scale));
        row.textField = new QLabel;
        row.textField->setMinimumWidth(36);
        connect(row.slider, &QSlider::valueChanged, this, action);
        auto *line = new QHBoxLayout;
        line->addWidget(row.slider);
        line->addWidget(row.textField);
        form->addRow(ZLocalized(title), line);
    };
    addSlider(_strokeWidth, "Outline Width:", "_subtitleStrokeWidthSlider", 0, 10, 100,
              [this] { subtitleAttributesAction(4); });
    addSlider(_shadowBlur, "Shadow Blur:", "_subtitleShadowBlurSlider", 0, 10, 100,
              [this] { subtitleAttributesAction(9); });
    addSlider(_shadowOffset, "Shadow Offset:", "_subtitleShadowOffsetSlider", 0, 10, 100,
              [this] { subtitleAttributesAction(7); });
    addSlider(_shadowDarkness, "Shadow Darkness:", "_subtitleShadowDarknessSlider", 1, 5, 1,
              [this] { subtitleAttributesAction(8); });

    // Each item carries its number, 0 for the top of the screen to 4 for the letter box, and that
    // number is what gets stored. Reordering the titles would change the meaning of stored
    // preferences.
    _subtitlePositionPopUpButton = new QComboBox;
    _subtitlePositionPopUpButton->setObjectName(QStringLiteral("_subtitlePositionPopUpButton"));
    int position = 0;
    for (const char *title : {"Top of Screen", "Top of Movie", "Center of Movie", "Bottom of Movie", "Letter Box"})
        _subtitlePositionPopUpButton->addItem(ZLocalized(title), position++);
    // activated is emitted for a user's choice but not for setCurrentIndex, so loading this box
    // needs no signal blocker.
    connect(_subtitlePositionPopUpButton, &QComboBox::activated, this, [this] { subtitlePositionAction(0); });
    form->addRow(ZLocalized("Position:"), _subtitlePositionPopUpButton);
    addSlider(_hMargin, "Horizontal Margin:", "_subtitleHMarginSlider", 0, 20, 10, [this] { subtitlePositionAction(1); });
    addSlider(_vMargin, "Vertical Margin:", "_subtitleVMarginSlider", 0, 20, 10, [this] { subtitlePositionAction(2); });
    addSlider(_lineSpacing, "Line Spacing:", "_subtitleLineSpacingSlider", 0, 20, 10,
              [this] { subtitlePositionAction(3); });

    _letterBoxHeightPopUpButton = new QComboBox;
    _letterBoxHeightPopUpButton->setObjectName(QStringLiteral("_letterBoxHeightPopUpButton"));
    // The stored value is the tag, not the row: Auto is the fifth item, but it is saved as 100.
    const std::pair<int, const char *> heights[] = {
        {0, "Letter Box Height : None"}, {1, "Letter Box Height : 1 Line"}, {2, "Letter Box Height : 2 Lines"},
        {3, "Letter Box Height : 3 Lines"}, {100, "Letter Box Height : Auto"}};
    for (const auto &[tag, title] : heights)
        _letterBoxHeightPopUpButton->addItem(ZLocalized(title), tag);
    // findData gives -1 for a stored height that is not in the list, and the box then falls back
    // to the first item.
    _letterBoxHeightPopUpButton->setCurrentIndex(
        std::max(0, _letterBoxHeightPopUpButton->findData(int(_defaults.integerForKey(ZKey::LetterBoxHeight)))));
    connect(_letterBoxHeightPopUpButton, &QComboBox::activated, this, &PreferenceController::letterBoxHeightAction);
    form->addRow(ZLocalized("Letter Box:"), _letterBoxHeightPopUpButton);
    addSlider(_screenMargin, "Screen Margin:", "_subtitleScreenMarginSlider", 0, 100, 1,
              [this] { subtitleScreenMarginAction(); });
    // Loaded here because updateSubtitleDataView does not cover this row.
    setSliderValue(_screenMargin.slider, _defaults.floatForKey(ZKey::SubtitleScreenMargin), _screenMargin.scale);
    _screenMargin.textField->setText(valueText(_defaults.floatForKey(ZKey::SubtitleScreenMargin)));
    return view;
}

// Loads the stored style and layout values into the controls without running their actions, so it
// can be called again whenever the preferences have changed. It also fills _colors, which the
// wells and opacity sliders work from afterwards.
void PreferenceController::updateSubtitleDataView()
{
    updateSubtitleFontAndSizeUI();
    for (size_t i = 0; i < _colorRows.size(); ++i) {
        ColorRow &row = _colorRows[i];
        // With no stored colour, the text is white and the outline and shadow are black.
        _colors[i] = ZDefaults::colorForKey(row.key).value_or(i == 0 ? Qt::white : Qt::black);
        paintWell(row.well, _colors[i]);
        // The alpha runs from 0 to 1, so an alpha of 0.5 puts the slider at 50 and the label reads
        // "0.5".
        setSliderValue(row.opacitySlider, _colors[i].alphaF(), 100);
        row.opacityTextField->setText(valueText(_colors[i].alphaF()));
    }
    const std::pair<SliderRow *, const char *> values[] = {
        {&_strokeWidth, ZKey::SubtitleStrokeWidth}, {&_shadowBlur, ZKey::SubtitleShadowBlur},
        {&_shadowOffset, ZKey::SubtitleShadowOffset}, {&_shadowDarkness, ZKey::SubtitleShadowDarkness},
        {&_hMargin, ZKey::SubtitleHMargin}, {&_vMargin, ZKey::SubtitleVMargin},
        {&_lineSpacing, ZKey::SubtitleLineSpacing}};
    for (const auto &[row, key] : values) {
        const double value = _defaults.floatForKey(key);
        setSliderValue(row->slider, value, row->scale);
        // The darkness is kept as a whole number and shown as "3", where the other rows show
        // "3.0".
        row->textField->setText(row == &_shadowDarkness ? QString::number(int(value)) : valueText(value));
    }
    _subtitlePositionPopUpButton->setCurrentIndex(
        std::max(0, _subtitlePositionPopUpButton->findData(int(_defaults.integerForKey(ZKey::SubtitleVPosition)))));
}

// Shows the stored font, size and auto size state. Everything is read from the preferences, so
// callers must store their changes before calling it.
void PreferenceController::updateSubtitleFontAndSizeUI()
{
    const QString name = _defaults.stringForKey(ZKey::SubtitleFontName);
    const float size = _defaults.floatForKey(ZKey::SubtitleFontSize);
    const bool autoSize = _defaults.boolForKey(ZKey::SubtitleAutoFontSize);
    // A font that is not installed shows no name.
    const bool installed = QFontDatabase::hasFamily(name);
    const QString shownName = installed ? name : QString();
    // Four significant digits without trailing zeros: 24 stays "24" and 23.456 becomes "23.46".
    const QString sizeText = QString::number(double(size), 'g', 4);
    // With no name to show, the text would begin with the space between the two parts; trimming
    // removes it.
    _subtitleFontButton->setText(ZPlayback::localizedFormat("%@ %g", {shownName, sizeText}).trimmed());
    QFont font(installed ? name : QString());
    // The button previews the font at 20 pixels at most, so a 48 pixel font does not stretch the
    // pane, while its text still gives the real size. The lower bound is there because
    // setPixelSize does not accept 0 or less.
    font.setPixelSize(std::clamp(int(std::lround(size)), 1, 20));
    _subtitleFontButton->setFont(font);
    // While the size follows the characters per line, it reads as disabled.
    _subtitleFontButton->setToolTip(autoSize ? ZLocalized("The size follows the characters per line.") : QString());
    _subtitleFontButton->setStyleSheet(autoSize ? QStringLiteral("color: palette(mid);") : QString());

    {
        const QSignalBlocker blocker(_subtitleAutoFontSizeButton);
        _subtitleAutoFontSizeButton->setChecked(autoSize);
    }
    _subtitleAutoFontSizeLabelTextField->setEnabled(autoSize);
    _subtitleAutoFontSizeTextField->setEnabled(autoSize);
    _subtitleAutoFontSizeTextField->setReadOnly(!autoSize);
    // Without the blocker, loading a different count would run subtitleAutoFontSizeCharsAction,
    // which computes and stores a new font size without asking whether auto size is on.
    const QSignalBlocker blocker(_subtitleAutoFontSizeTextField);
    _subtitleAutoFontSizeTextField->setValue(int(_defaults.integerForKey(ZKey::SubtitleAutoFontSizeChars)));
}

void PreferenceController::subtitleEnableAction()
{
    const bool enable = _subtitleEnableButton->isChecked();
    _defaults.setObject(enable, ZKey::SubtitleEnable);
    _appController->setSubtitleEnable(enable);
}

// The ticks form no exclusive group here, so they are set by hand. Qt toggles a checkable item
// when it is chosen, and the loop puts the tick back if the current encoding is picked again.
void PreferenceController::subtitleEncodingAction(QAction *item)
{
    _defaults.setObject(item->data().toInt(), ZKey::SubtitleEncoding);
    for (QAction *other : _subtitleEncodingPopUpButton->menu()->actions())
        other->setChecked(other == item);
    _subtitleEncodingPopUpButton->setText(item->text());
    // The call carries no encoding, which is why the new one is stored first.
    _appController->reopenSubtitles();
}

void PreferenceController::subtitleFontAction()
{
    QFont current(_defaults.stringForKey(ZKey::SubtitleFontName));
    // Stored sizes are in pixels, and the dialog must start from at least 1 because setPixelSize
    // rejects smaller values.
    current.setPixelSize(std::max(1, int(std::lround(_defaults.floatForKey(ZKey::SubtitleFontSize)))));
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, current, this, ZLocalized("Subtitle Font"));
    if (chosen)
        changeFont(font);
}

// Takes over a chosen font: stores it, refreshes the pane, then sends the name and size together
// under the one font mask.
void PreferenceController::changeFont(const QFont &font)
{
    _defaults.setObject(font.family(), ZKey::SubtitleFontName);
    // While the size follows the characters per line, the chosen size is not taken.
    if (!_defaults.boolForKey(ZKey::SubtitleAutoFontSize)) {
        // pixelSize is -1 for a font whose size was set in points. A 24 pixel font gives 24, and
        // an 18 point font gives 18 through the fallback.
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        _defaults.setObject(float(size), ZKey::SubtitleFontSize);
    }
    updateSubtitleFontAndSizeUI();
    SubtitleAttributes attributes;
    attributes.mask = SubtitleAttributes::FontMask;
    // Read back from the preferences rather than from the font, so that with auto size on the
    // movie gets the stored size and not the dialog's.
    attributes.fontName = _defaults.stringForKey(ZKey::SubtitleFontName);
    attributes.fontSize = _defaults.floatForKey(ZKey::SubtitleFontSize);
    // There may be no movie view; the preference has been stored by then in either case.
    if (_movieView)
        _movieView->setSubtitleAttributes(attributes);
}

// Switching on computes a size at once. Switching off keeps the last computed size as the fixed
// one, so the movie needs no update and only the controls change.
void PreferenceController::subtitleAutoFontSizeAction()
{
    const bool on = _subtitleAutoFontSizeButton->isChecked();
    _defaults.setObject(on, ZKey::SubtitleAutoFontSize);
    if (on)
        updateFontSizeForAutoFontSizeChars();
    else
        updateSubtitleFontAndSizeUI();
}

void PreferenceController::subtitleAutoFontSizeCharsAction(int chars)
{
    _defaults.setObject(chars, ZKey::SubtitleAutoFontSizeChars);
    updateFontSizeForAutoFontSizeChars();
}

// Finds the font size for a line of the given number of characters by measuring a sample text. The
// width available depends on the stored horizontal margin, so a new margin must be stored before
// this is called.
float PreferenceController::fontSizeForAutoFontSizeChars(int chars) const
{
    // At least one character is measured, since an empty text has no width to compare.
    const QString text = ZLocalized("SubtitleTestChar").repeated(std::max(chars, 1));
    const QString name = _defaults.stringForKey(ZKey::SubtitleFontName);
    const double available = SubtitleAutoFontSize::availableWidth(_defaults.floatForKey(ZKey::SubtitleHMargin));
    return float(SubtitleAutoFontSize::fontSize(available, [&](int size) {
        QFont font(name);
        font.setPixelSize(size);
        // The rectangle only has to be roomy. No word wrap flag is passed, so a long sample is not
        // broken into several lines at its edge.
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, 10000, 10000), Qt::AlignLeft, text).width();
    }));
}

// Computes the size from the stored count, font and margin and stores it under the same key as a
// size chosen by hand, so readers of the size need not know about auto size.
void PreferenceController::updateFontSizeForAutoFontSizeChars()
{
    const float size = fontSizeForAutoFontSizeChars(int(_defaults.integerForKey(ZKey::SubtitleAutoFontSizeChars)));
    _defaults.setObject(size, ZKey::SubtitleFontSize);
    updateSubtitleFontAndSizeUI();
    SubtitleAttributes attributes;
    attributes.mask = SubtitleAttributes::FontMask;
    attributes.fontName = _defaults.stringForKey(ZKey::SubtitleFontName);
    attributes.fontSize = size;
    if (_movieView)
        _movieView->setSubtitleAttributes(attributes);
}

// Handles a well and its opacity slider alike: whichever changed, the whole colour is put together
// again from _colors and the slider, then shown, stored and sent.
void PreferenceController::applyColorAttribute(int tag)
{
    // Tags 0 and 1 give row 0, 2 and 3 give row 1, and 5 and 6 give row 2.
    const size_t i = tag <= 1 ? 0 : tag <= 3 ? 1 : 2;
    ColorRow &row = _colorRows[i];
    QColor color = _colors[i].toRgb();
    // The slider decides the alpha, so a colour fresh from the dialog keeps the opacity that was
    // set before.
    color.setAlphaF(float(sliderValue(row.opacitySlider, 100)));
    _colors[i] = color;
    paintWell(row.well, color);
    row.opacityTextField->setText(valueText(color.alphaF()));
    ZDefaults::setColor(color, row.key);
    SubtitleAttributes attributes;
    attributes.mask = row.mask;
    (i == 0 ? attributes.textColor : i == 1 ? attributes.strokeColor : attributes.shadowColor) = color;
    if (_movieView)
        _movieView->setSubtitleAttributes(attributes);
}

// Entry point for the style controls. Tags 0 to 3, 5 and 6 are colours; 4 is the outline width, 7
// the shadow offset, 8 the shadow darkness and 9 the shadow blur.
void PreferenceController::subtitleAttributesAction(int tag)
{
    if (tag < 0 || tag > 9)
        return;
    if (tag <= 3 || tag == 5 || tag == 6) {
        applyColorAttribute(tag);
        return;
    }
    SubtitleAttributes attributes;
    SliderRow &row = tag == 4 ? _strokeWidth : tag == 7 ? _shadowOffset : tag == 8 ? _shadowDarkness : _shadowBlur;
    const double raw = sliderValue(row.slider, row.scale);
    if (tag == 8) {
        attributes.mask = SubtitleAttributes::ShadowDarknessMask;
        attributes.shadowDarkness = int32_t(std::lround(raw));
        _defaults.setObject(attributes.shadowDarkness, ZKey::SubtitleShadowDarkness);
        row.textField->setText(QString::number(attributes.shadowDarkness));
    } else {
        // The rounded value is the one shown, stored and sent, so all three agree. The slider
        // itself stays where the user left it.
        const float value = roundToTenths(float(raw));
        row.textField->setText(valueText(value));
        if (tag == 4) {
            attributes.mask = SubtitleAttributes::StrokeWidthMask;
            attributes.strokeWidth = value;
            _defaults.setObject(value, ZKey::SubtitleStrokeWidth);
        } else if (tag == 7) {
            attributes.mask = SubtitleAttributes::ShadowOffsetMask;
            attributes.shadowOffset = value;
            _defaults.setObject(value, ZKey::SubtitleShadowOffset);
        } else {
            attributes.mask = SubtitleAttributes::ShadowBlurMask;
            attributes.shadowBlur = value;
            _defaults.setObject(value, ZKey::SubtitleShadowBlur);
        }
    }
    if (_movieView)
        _movieView->setSubtitleAttributes(attributes);
}

// Returns the value so that callers can pass it on to the controller. As it is evaluated as their
// argument, the preference is stored before the controller's command runs.
float PreferenceController::storeSliderValue(const SliderRow &row, const char *key)
{
    // Stored unrounded, shown in the slider's field.
    const float value = float(sliderValue(row.slider, row.scale));
    _defaults.setObject(value, key);
    row.textField->setText(valueText(value));
    return value;
}

void PreferenceController::subtitlePositionAction(int tag)
{
    switch (tag) {
    case 0: {
        const int position = _subtitlePositionPopUpButton->currentData().toInt();
        _defaults.setObject(position, ZKey::SubtitleVPosition);
        _appController->setSubtitlePosition(position);
        break;
    }
    case 1:
        // Must come before the font size is recomputed, because fontSizeForAutoFontSizeChars reads
        // the margin from the preferences. A slider at 55 stores 5.5.
        _appController->setSubtitleHMargin(storeSliderValue(_hMargin, ZKey::SubtitleHMargin));
        // The margin changes the width the characters have.
        if (_defaults.boolForKey(ZKey::SubtitleAutoFontSize))
            updateFontSizeForAutoFontSizeChars();
        break;
    case 2:
        _appController->setSubtitleVMargin(storeSliderValue(_vMargin, ZKey::SubtitleVMargin));
        break;
    case 3:
        _appController->setSubtitleLineSpacing(storeSliderValue(_lineSpacing, ZKey::SubtitleLineSpacing));
        break;
    default:
        break;
    }
}

void PreferenceController::letterBoxHeightAction()
{
    // The item's tag, so Auto passes on 100 and not its row number.
    const int height = _letterBoxHeightPopUpButton->currentData().toInt();
    _defaults.setObject(height, ZKey::LetterBoxHeight);
    _appController->setLetterBoxHeight(height);
}

void PreferenceController::subtitleScreenMarginAction()
{
    // This row has scale 1, so a slider step is one whole unit.
    _appController->setSubtitleScreenMargin(storeSliderValue(_screenMargin, ZKey::SubtitleScreenMargin));
}
