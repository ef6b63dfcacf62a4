/*
 * Builds and runs a floating panel with three tabs: play settings, picture and rate, and version
 * information. User input arrives through Qt signals and is passed to the controller behind
 * ControlPanelDelegate, which holds the real state; several handlers then read that state back and
 * set the radios from it. In the other direction, the setters move sliders and radios without
 * triggering those handlers. Texts are looked up by key in one pass, so a language change
 * refreshes the panel in place. The selected tab is stored when the panel is hidden and restored
 * by the constructor.
 */
#include "Dashcam/ControlPanel.h"

#include "Dashcam/ControlPanelDelegate.h"
#include "Dashcam/DashcamText.h"
#include "Dashcam/PictureColorControl.h"
#include "Dashcam/PlaybackRateScale.h"
#include "Dashcam/TRLanguageManager.h"
#include "Interface/HUDWindow.h"
#include "Interface/SliderScale.h"
#include "Interface/TRSlider.h"
#include "Movie/ZMovie.h"
#include "Platform/FileSystemName.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/MoviePictureControls.h"

// The FFmpeg the engines are built with; the panel does not load them to ask.
#include <libavutil/ffversion.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// The button carries no text of its own: its title is a separate label, translated with the
// others. It gets its parent when it is added to a layout.
QRadioButton *radio(QButtonGroup *group)
{
    auto *button = new QRadioButton;
    group->addButton(button);
    return button;
}

}

// The position in this list is the segment's id and the page's index, and the string is what the
// settings store. The constructor's titles and the order in which it adds the pages must match it.
const QStringList &ControlPanel::tabIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("settings"), QStringLiteral("video"), QStringLiteral("info")};
    return identifiers;
}

ControlPanel::ControlPanel(ControlPanelDelegate &controller, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      _appController(controller)
{
    setObjectName(QStringLiteral("ControlPanel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The HUD look; the panel moves itself, kept below the screen's top.
    initHUDWindow(this, HUDLook::titleStripHeight, HUDDrag::ByWindow);
    // The radio buttons' titles, light like the HUD texts.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, HUDLook::text);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, HUDLook::titleStripHeight + 6, 10, 10);
    auto *segments = new QHBoxLayout;
    _segmentedControl = new QButtonGroup(this);
    _tabView = new QStackedWidget;
    const char *const titles[] = {"setup_play_mode", "setup_video_adj", "setup_version"};
    for (int i = 0; i < tabIdentifiers().size(); ++i) {
        auto *segment = new QPushButton;
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segments->addWidget(segment);
        _segmentedControl->addButton(segment, i);
        // The object name carries the text key, which setLanguageUIItem reads to title the
        // segment.
        segment->setObjectName(QString::fromLatin1(titles[i]));
    }
    _segmentedControl->setExclusive(true);
    connect(_segmentedControl, &QButtonGroup::idClicked, this, &ControlPanel::segmentedControlAction);
    _tabView->addWidget(makeSettingsTab());
    _tabView->addWidget(makeVideoTab());
    _tabView->addWidget(makeInfoTab());
    layout->addLayout(segments);
    layout->addWidget(_tabView);
    mBtnOk = new QPushButton;
    mBtnOk->setObjectName(QStringLiteral("mBtnOk"));
    // The controller takes the settings before the panel hides, and hiding in turn stores the tab.
    connect(mBtnOk, &QAbstractButton::clicked, this, [this] {
        _appController.touchBtnViewerSettingOk();
        hidePanel();
    });
    layout->addWidget(mBtnOk);

    // Initial state: front camera, repeat and always-on-top off, the stored tab.
    mRBtnCh1->setChecked(true);
    // These calls only set the radios: the handlers listen to clicked, which setChecked does not
    // emit, so the controller is not called during construction.
    mRBtnRetryOff->setChecked(true);
    mRBtnAlwaysTopOff->setChecked(true);
    // A missing or unknown name gives -1, which the next line turns into 0, the first tab.
    const qsizetype tab = tabIdentifiers().indexOf(UserDefaults::standard().stringForKey(ZKey::ControlTab));
    segmentedControlAction(int(std::max<qsizetype>(tab, 0)));
    // Needs the tabs, the segments and the OK button to exist, and comes before adjustSize because
    // the texts decide how large the panel must be.
    setLanguageUIItem();
    initHUDSubviews(this);
    adjustSize();
}

QWidget *ControlPanel::makeSettingsTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    const auto label = [this](const char *key) {
        auto *text = new QLabel;
        // Registers the label with its key; its text stays empty until setLanguageUIItem runs.
        _texts.emplace_back(text, QString::fromLatin1(key));
        return text;
    };
    mPBtnLang = new QComboBox;
    // The language code is stored as the item's data, so selection and lookup go by code and not
    // by position.
    for (int32_t code = 0; code <= 5; ++code)
        mPBtnLang->addItem(TRLanguageManager::languageNameForCode(code), code);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // setLanguageUIItem can select an entry without starting another language change.
    connect(mPBtnLang, &QComboBox::activated, this, &ControlPanel::touchPopButtonLanguageAction);
    auto *camera = new QButtonGroup(tab), *retry = new QButtonGroup(tab), *top = new QButtonGroup(tab);
    auto *mirror = new QButtonGroup(tab);
    // The mirroring radios may both be off.
    mirror->setExclusive(false);
    mRBtnCh1 = radio(camera);
    mRBtnCh2 = radio(camera);
    mRBtnRetryOn = radio(retry);
    mRBtnRetryOff = radio(retry);
    mRBtnAlwaysTopOn = radio(top);
    mRBtnAlwaysTopOff = radio(top);
    mRBtnVertical = radio(mirror);
    mRBtnHorizontal = radio(mirror);
    int row = 0;
    grid->addWidget(label("setup_lang"), row, 0);
    grid->addWidget(mPBtnLang, row++, 1, 1, 4);
    // Lays out one row of five cells, a title and two radios with their labels. The row counter is
    // shared by reference and moves on in the last call, so the order of the calls below is the
    // order on screen.
    const auto pair = [&](const char *title, QRadioButton *a, const char *aKey, QRadioButton *b, const char *bKey) {
        grid->addWidget(label(title), row, 0);
        grid->addWidget(a, row, 1);
        grid->addWidget(label(aKey), row, 2);
        grid->addWidget(b, row, 3);
        grid->addWidget(label(bKey), row++, 4);
    };
    pair("setup_jpeg", mRBtnCh1, "setup_front_camera", mRBtnCh2, "setup_rear_camera");
    pair("setup_repeat", mRBtnRetryOn, "yes", mRBtnRetryOff, "no");
    pair("setup_always_top", mRBtnAlwaysTopOn, "yes", mRBtnAlwaysTopOff, "no");
    pair("setup_video_reverse", mRBtnVertical, "setup_vertical", mRBtnHorizontal, "setup_horizontal");
    connect(mRBtnCh1, &QAbstractButton::clicked, this, &ControlPanel::touchRadioButtonCh1Action);
    connect(mRBtnCh2, &QAbstractButton::clicked, this, &ControlPanel::touchRadioButtonCh2Action);
    connect(mRBtnRetryOn, &QAbstractButton::clicked, this, &ControlPanel::touchRadioRetryOnAction);
    connect(mRBtnRetryOff, &QAbstractButton::clicked, this, &ControlPanel::touchRadioRetryOffAction);
    connect(mRBtnAlwaysTopOn, &QAbstractButton::clicked, this, &ControlPanel::touchRadioAlwaysTopOnAction);
    connect(mRBtnAlwaysTopOff, &QAbstractButton::clicked, this, &ControlPanel::touchRadioAlwaysTopOffAction);
    connect(mRBtnVertical, &QAbstractButton::clicked, this, &ControlPanel::touchRadioVerticalAction);
    connect(mRBtnHorizontal, &QAbstractButton::clicked, this, &ControlPanel::touchRadioHorizontalAction);
    return tab;
}

QWidget *ControlPanel::makeVideoTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    // Range and value are set before the connection, so building a slider does not send a colour
    // to the movie. The tag captured by the handler tells videoColorControlsAction which slider to
    // read.
    const auto colorSlider = [&](const char *key, int tag, double minimum, double maximum, double value) {
        auto *slider = new TRSlider;
        slider->setOrientation(Qt::Horizontal);
        slider->loadDashcamImages();
        setSliderRange(slider, minimum, maximum, kColorSliderScale);
        setSliderValue(slider, value, kColorSliderScale);
        connect(slider, &QAbstractSlider::valueChanged, this, [this, tag] { videoColorControlsAction(tag); });
        auto *text = new QLabel;
        _texts.emplace_back(text, QString::fromLatin1(key));
        form->addRow(text, slider);
        return slider;
    };
    _videoBrightnessSlider = colorSlider("setup_brightness", BrightnessTag, -1, 1, 0);
    _videoContrastSlider = colorSlider("setup_contrast", ContrastTag, 0, 2, 1);
    _videoSaturationSlider = colorSlider("setup_chroma", SaturationTag, 0, 2, 1);
    _videoHueSlider = new QSlider(Qt::Horizontal);
    setSliderRange(_videoHueSlider, -3.14, 3.14, kColorSliderScale);
    setSliderValue(_videoHueSlider, 0, kColorSliderScale);
    form->addRow(QStringLiteral("Hue"), _videoHueSlider);
    auto *reset = new QPushButton;
    connect(reset, &QAbstractButton::clicked, this, [this] { videoColorControlsDefaultsAction(ResetAllColorsTag); });
    reset->setObjectName(QStringLiteral("colorDefaults"));
    form->addRow(QString(), reset);
    _playbackRateSlider = new QSlider(Qt::Horizontal);
    // These limits are slider positions, not rates; the functions of PlaybackRateScale.h convert
    // between the two.
    setSliderRange(_playbackRateSlider, 0.5, 3.0, kRateSliderScale);
    // Called before the slider is connected, and with signals blocked, so the starting position
    // does not set a rate.
    updatePlaybackRateSlider(1);
    connect(_playbackRateSlider, &QAbstractSlider::valueChanged, this, [this] { playbackRateAction(true); });
    auto *normalRate = new QPushButton(QStringLiteral("1x"));
    connect(normalRate, &QAbstractButton::clicked, this, [this] { playbackRateAction(false); });
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(_playbackRateSlider);
    rateRow->addWidget(normalRate);
    form->addRow(QStringLiteral("Rate"), rateRow);
    return tab;
}

QWidget *ControlPanel::makeInfoTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    const auto row = [&](const char *key, const QString &value) {
        auto *text = new QLabel;
        _texts.emplace_back(text, QString::fromLatin1(key));
        auto *field = new QLabel(value);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(text, field);
        return field;
    };
    // Stays empty until setMovieURL fills it; the rows below are fixed when the panel is built.
    _movieFilenameTextField = new QLabel;
    form->addRow(QString(), _movieFilenameTextField);
    row("setup_version", ZApp::appVersion());
    row("setup_dll", QStringLiteral("FFmpeg %1").arg(QStringLiteral(FFMPEG_VERSION)));
    row("setup_cpu", QSysInfo::currentCpuArchitecture());
    row("setup_device", QSysInfo::prettyProductName());
    row("setup_model", QSysInfo::machineHostName());
    return tab;
}

void ControlPanel::showPanel()
{
    // Whole on its screen, wherever it was put.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        const QRect area = screen->availableGeometry();
        // The size must be settled first, because the limits below use the panel's width and
        // height.
        adjustSize();
        // With an area from 0 to 1919 and a width of 400, x is at most 1519, so a panel at 1800
        // moves to 1519. The inner max covers a panel larger than the area: the upper limit would
        // fall below the lower one, which std::clamp does not allow, so the panel is put at the
        // left or top edge instead.
        move(std::clamp(x(), area.left(), std::max(area.left(), area.right() - width())),
             std::clamp(y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    show();
    raise();
}

void ControlPanel::hidePanel()
{
    hide();
}

// Saving here instead of in hidePanel covers hiding by other ways too. The tab is stored by name,
// not by index.
void ControlPanel::hideEvent(QHideEvent *event)
{
    _appController.setButtonToolTipItem();
    UserDefaults::standard().setObject(tabIdentifiers().value(selectedTab()), ZKey::ControlTab);
    QWidget::hideEvent(event);
}

int ControlPanel::selectedTab() const
{
    return _tabView->currentIndex();
}

void ControlPanel::setLanguageUIItem()
{
    const int32_t code = TRLanguageManager::sharedInstance().getSelectLangCode();
    // A code of -1 selects the entry with code 1. A code without an entry makes findData return
    // -1, which leaves the box with no selection.
    mPBtnLang->setCurrentIndex(mPBtnLang->findData(code == -1 ? 1 : code));
    for (const auto &[label, key] : _texts) {
        if (label)
            label->setText(dashcamText(key));
    }
    for (QAbstractButton *segment : _segmentedControl->buttons())
        segment->setText(dashcamText(segment->objectName()));
    mBtnOk->setText(dashcamText(QStringLiteral("ok")));
    // The reset button is not kept in a field, so it is found by the object name that makeVideoTab
    // gave it.
    if (auto *reset = findChild<QPushButton *>(QStringLiteral("colorDefaults")))
        reset->setText(dashcamText(QStringLiteral("reset")));
}

// Takes the camera and always-on-top radios from the controller's state, for changes made outside
// the panel; the repeat and mirroring radios are not touched.
void ControlPanel::setDataUIItem()
{
    (_appController.getmIs1ChMode() ? mRBtnCh1 : mRBtnCh2)->setChecked(true);
    (_appController.getmAlwaysOnTop() ? mRBtnAlwaysTopOn : mRBtnAlwaysTopOff)->setChecked(true);
}

// Serves both a click and the constructor. The segment must be a valid id, 0 to 2, since the
// button is used without a check; setChecked does not emit idClicked, so the call does not come
// back here.
void ControlPanel::segmentedControlAction(int segment)
{
    _segmentedControl->button(segment)->setChecked(true);
    _tabView->setCurrentIndex(segment);
}

void ControlPanel::setMovieURL(const QUrl &url)
{
    // A local file shows its name in display form, a remote address what follows its last slash,
    // and an empty URL clears the field.
    if (url.isEmpty())
        _movieFilenameTextField->clear();
    else if (url.isLocalFile())
        _movieFilenameTextField->setText(FileSystemName::displayed(url.fileName()));
    else
        _movieFilenameTextField->setText(url.toString().section(QLatin1Char('/'), -1));
}

void ControlPanel::videoColorControlsAction(int tag)
{
    zLog("videoColorControlsAction..");
    // Must come before the array access below: the tag is used as an index into three sliders.
    if (!isPictureColorTag(tag))
        return;
    const TRSlider *sliders[] = {_videoBrightnessSlider, _videoContrastSlider, _videoSaturationSlider};
    const double value = sliderValue(sliders[tag], kColorSliderScale);
    // Applies the value to the movie view's picture and returns the number to show in the message,
    // while the controller is told the slider's own value further down.
    const float shown = applyPictureColor(_appController.pictureControls(), tag, value);
    _appController.showMovieMessage(pictureColorMessage(tag, shown));
    if (tag == BrightnessTag)
        _appController.setSliderBrightness(value);
    else if (tag == ContrastTag)
        _appController.setSliderContrast(value);
    else
        _appController.setSliderSaturation(value);
}

void ControlPanel::videoColorControlsDefaultsAction(int tag)
{
    const double defaults[] = {0, 1, 1};
    if (isPictureColorTag(tag)) {
        // Moving the slider is silent, so the action is called by hand. That applies the default
        // once, even when the slider already stands there and would have emitted nothing.
        setColorSlider(tag, defaults[tag]);
        videoColorControlsAction(tag);
        return;
    }
    if (tag != ResetAllColorsTag)
        return;
    // Relies on the three tags being consecutive and in the order of the defaults: 0 for
    // brightness, 1 for contrast and 1 for saturation.
    for (int each = BrightnessTag; each <= SaturationTag; ++each) {
        setColorSlider(each, defaults[each]);
        videoColorControlsAction(each);
    }
    _appController.resetColorSliderItem();
}

void ControlPanel::setColorSlider(int tag, double value)
{
    TRSlider *sliders[] = {_videoBrightnessSlider, _videoContrastSlider, _videoSaturationSlider};
    if (!isPictureColorTag(tag))
        return;
    // Signals are blocked so that a value coming from outside moves the slider without running
    // videoColorControlsAction, which would apply it and report it back to the controller.
    const QSignalBlocker blocker(sliders[tag]);
    setSliderValue(sliders[tag], value, kColorSliderScale);
}

void ControlPanel::setSliderBrightness(double value)
{
    setColorSlider(BrightnessTag, value);
}

void ControlPanel::setSliderContrast(double value)
{
    setColorSlider(ContrastTag, value);
}

void ControlPanel::setSliderSaturation(double value)
{
    setColorSlider(SaturationTag, value);
}

// Shows a rate that is already in force: it is converted to a slider position and set with signals
// blocked, so it is not sent back to the controller as a new request.
void ControlPanel::updatePlaybackRateSlider(float rate)
{
    const QSignalBlocker blocker(_playbackRateSlider);
    setSliderValue(_playbackRateSlider, float(playbackRateSliderPosition(rate)), kRateSliderScale);
}

void ControlPanel::playbackRateAction(bool fromSlider)
{
    if (!fromSlider) {
        // The "1x" button moves the slider silently and then sends exactly 1.0. Without the
        // blocker the slider's handler would also send a rate, computed back from its position.
        const QSignalBlocker blocker(_playbackRateSlider);
        setSliderValue(_playbackRateSlider, kNormalRateSliderPosition, kRateSliderScale);
        _appController.setPlayRate(1.0f);
        return;
    }
    _appController.setPlayRate(float(playbackRateForSliderPosition(sliderValue(_playbackRateSlider, kRateSliderScale))));
}

void ControlPanel::setRtnCh1Enable()
{
    mRBtnCh1->setChecked(true);
}

void ControlPanel::setRtnCh2Enable()
{
    mRBtnCh2->setChecked(true);
}

// The vertical radio stands for the left-right flip and the horizontal one for the top-bottom
// flip. Their group is not exclusive, so both can be on or off together.
void ControlPanel::setMirroringRadios(bool leftRight, bool topBottom)
{
    mRBtnVertical->setChecked(leftRight);
    mRBtnHorizontal->setChecked(topBottom);
}

void ControlPanel::setRtnVerticalEnable()
{
    setMirroringRadios(true, false);
}

void ControlPanel::setRtnHorizotalEnable()
{
    setMirroringRadios(false, true);
}

void ControlPanel::touchPopButtonLanguageAction()
{
    const int32_t code = mPBtnLang->currentData().toInt();
    // The new code must be in place before setLanguageUIItem, which reads it back to select the
    // entry and translate the texts. It is stored as text, so code 3 is saved as "3".
    TRLanguageManager::sharedInstance().setSelectLangCode(code);
    setLanguageUIItem();
    UserDefaults::standard().setObject(QString::number(code), ZKey::UserLanguage);
}

bool ControlPanel::hasMovie() const
{
    return _appController.movie() != nullptr;
}

void ControlPanel::touchRadioButtonCh1Action()
{
    // The click has already checked the radio, so each way out sets the one that matches the
    // state: front if that is already shown, rear if there is no movie to switch.
    if (_appController.getmIs1ChMode())
        return setRtnCh1Enable();
    if (!hasMovie())
        return setRtnCh2Enable();
    setRtnCh1Enable();
    _appController.touchBtn1ch();
}

void ControlPanel::touchRadioButtonCh2Action()
{
    if (!_appController.getmIs1ChMode())
        return setRtnCh2Enable();
    if (!hasMovie())
        return setRtnCh1Enable();
    _appController.touchBtn2ch();
    // The controller refuses a movie of one camera: the radios show what it shows.
    (_appController.getmIs1ChMode() ? mRBtnCh1 : mRBtnCh2)->setChecked(true);
}

// Without a movie the click falls back to off.
void ControlPanel::touchRadioRetryOnAction()
{
    (hasMovie() ? mRBtnRetryOn : mRBtnRetryOff)->setChecked(true);
}

void ControlPanel::touchRadioRetryOffAction()
{
    if (hasMovie())
        mRBtnRetryOff->setChecked(true);
}

void ControlPanel::touchRadioAlwaysTopOnAction()
{
    // The controller is called when its state differs from the request, and the radios are then
    // set from what it reports, so a change it did not make is not shown as made.
    if (!_appController.getmAlwaysOnTop())
        _appController.setAlwaysOnTopEnabled(true);
    (_appController.getmAlwaysOnTop() ? mRBtnAlwaysTopOn : mRBtnAlwaysTopOff)->setChecked(true);
}

void ControlPanel::touchRadioAlwaysTopOffAction()
{
    if (_appController.getmAlwaysOnTop())
        _appController.setAlwaysOnTopEnabled(false);
    (_appController.getmAlwaysOnTop() ? mRBtnAlwaysTopOn : mRBtnAlwaysTopOff)->setChecked(true);
}

// Shared by both mirroring radios; the argument is the controller method that performs the flip.
// Without a movie both radios go off. Otherwise they are set from the controller's two flags after
// the flip, which overrides whatever the click did to them.
void ControlPanel::flipFromRadio(void (ControlPanelDelegate::*flip)())
{
    if (!hasMovie())
        return setMirroringRadios(false, false);
    (_appController.*flip)();
    setMirroringRadios(_appController.getmIsRightLeftTurn(), _appController.getmIsTopBottomTurn());
}

void ControlPanel::touchRadioVerticalAction()
{
    flipFromRadio(&ControlPanelDelegate::touchBtnRightLeftTurn);
}

void ControlPanel::touchRadioHorizontalAction()
{
    flipFromRadio(&ControlPanelDelegate::touchBtnTopBottomTurn);
}

void ControlPanel::mousePressEvent(QMouseEvent *event)
{
    // Keeps the pointer's offset within the panel. With the panel at (100, 50) and the pointer at
    // (130, 60) it is (30, 10); moving the pointer to (200, 90) then places the panel at (170,
    // 80).
    _initialDragPoint = event->globalPosition() - QPointF(pos());
}

void ControlPanel::mouseReleaseEvent(QMouseEvent *)
{
    // Negative coordinates mean that no drag is under way; mouseMoveEvent checks for them.
    _initialDragPoint = QPointF(-1, -1);
}

void ControlPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (_initialDragPoint.x() < 0 || _initialDragPoint.y() < 0)
        return;
    QPoint origin = (event->globalPosition() - _initialDragPoint).toPoint();
    // The top edge may not rise above the screen's top.
    if (const QScreen *screen = this->screen())
        origin.setY(std::max(origin.y(), screen->geometry().top()));
    move(origin);
}
