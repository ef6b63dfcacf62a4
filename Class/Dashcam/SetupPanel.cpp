/*
 * Shows the recorder's settings as a two-tab form and writes them back on request. loadSystemData
 * or resetData fills mData and mDivision, and refreshUIItem must follow to copy them into the
 * controls. User changes travel the other way through signal handlers, except that a card-share
 * move waits for confirmDivision. Translated labels and pop-up items start empty until
 * setLanguageUIItem fills them, which can run again after a language change. The file changes only
 * in clickOkButtonAction, which needs its path set beforehand.
 */
#include "Dashcam/SetupPanel.h"

#include "Dashcam/DashcamText.h"
#include "Dashcam/TRLanguageManager.h"
#include "Platform/SystemLog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

std::vector<QString> numbered(int from, int to)
{
    std::vector<QString> texts;
    for (int i = from; i <= to; ++i)
        texts.push_back(QString::number(i));
    return texts;
}

// The time-zone items: item i is the zone of UTC offset 15 - i hours, the
// file holding 24 - i (item 6, UTC+9, is stored as 18).
constexpr int kFirstTimeZoneItem = 1;
// Items 1 to 27 run from UTC+14 (stored as 23) to UTC-12 (stored as -3), so a stored value can be
// negative.
constexpr int kLastTimeZoneItem = 27;

// Only a positive offset needs its sign added, since a negative number brings its own: item 6
// gives "UTC+9", item 20 gives "UTC-5".
QString timeZoneText(int item)
{
    const int offset = 15 - item;
    return offset == 0 ? QStringLiteral("UTC") : QStringLiteral("UTC%1%2").arg(offset > 0 ? "+" : "").arg(offset);
}

QSlider *shareSlider(int minimum, int maximum)
{
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    // Without tracking, a drag reports valueChanged on release and not at each step, so the
    // confirmation waits until the user lets go.
    slider->setTracking(false);
    return slider;
}

}

// Widgets created without a parent get one when added to a layout or tab widget, and that parent
// deletes them.
SetupPanel::SetupPanel(QWidget *mainWindow) : QWidget(mainWindow, Qt::Tool)
{
    setObjectName(QStringLiteral("SetupPanel"));
    auto *layout = new QVBoxLayout(this);
    mTabvSetting = new QTabWidget;
    mTabvSetting->addTab(makeBasicTab(), QString());
    mTabvSetting->addTab(makeSystemTab(), QString());
    layout->addWidget(mTabvSetting);
    auto *buttons = new QHBoxLayout;
    mBtnInit = new QPushButton;
    mBtnSave = new QPushButton;
    mBtnCancel = new QPushButton;
    mBtnInit->setObjectName(QStringLiteral("mBtnInit"));
    mBtnSave->setObjectName(QStringLiteral("mBtnSave"));
    mBtnCancel->setObjectName(QStringLiteral("mBtnCancel"));
    buttons->addWidget(mBtnInit);
    buttons->addStretch();
    buttons->addWidget(mBtnCancel);
    buttons->addWidget(mBtnSave);
    layout->addLayout(buttons);
    connect(mBtnInit, &QAbstractButton::clicked, this, &SetupPanel::clickSetupInitButtonAction);
    connect(mBtnSave, &QAbstractButton::clicked, this, &SetupPanel::clickOkButtonAction);
    connect(mBtnCancel, &QAbstractButton::clicked, this, &SetupPanel::clickCancelButtonAction);
    // Both calls must come after the tabs and buttons exist: they dereference the controls and
    // walk mTexts and mPopUps, which the tab builders fill.
    setLanguageUIItem();
    refreshUIItem();
}

// Registers the label and its key in mTexts so that setLanguageUIItem can set its text. The caller
// must place it in a layout to give it a parent.
QLabel *SetupPanel::label(const char *key)
{
    auto *text = new QLabel;
    mTexts.emplace_back(text, QString::fromLatin1(key));
    return text;
}

// Ties a pop-up to one integer of mData. An item's tag, firstTag plus its position, is the value
// stored for it, so reordering or inserting items changes what existing numbers mean.
QComboBox *SetupPanel::addPopUp(const char *name, int32_t SetupSettings::*field, std::vector<ItemText> items,
                                int firstTag)
{
    auto *control = new QComboBox;
    control->setObjectName(QString::fromLatin1(name));
    control->setMinimumWidth(150);
    for (size_t i = 0; i < items.size(); ++i)
        control->addItem(QString(), firstTag + int(i));
    // activated fires for a user's choice, not for setCurrentIndex. The field is a member pointer,
    // so the handler stays valid when mData is replaced as a whole.
    connect(control, &QComboBox::activated, this, [this, control, field] {
        const int32_t tag = control->currentData().toInt();
        mData.*field = tag;
        zLog("--->%d", tag);
    });
    mPopUps.push_back({control, field, std::move(items), firstTag});
    return control;
}

QWidget *SetupPanel::makeBasicTab()
{
    using S = SetupSettings;
    const auto keys = [](std::initializer_list<const char *> list) {
        std::vector<ItemText> items;
        for (const char *key : list)
            items.push_back({QString::fromLatin1(key)});
        return items;
    };
    // Appends the fixed texts after the given items, so one leading key item takes tag 0 and the
    // texts start at 1.
    const auto fixed = [](const std::vector<QString> &texts, std::vector<ItemText> items = {}) {
        for (const QString &text : texts)
            items.push_back({text, false});
        return items;
    };
    const std::vector<ItemText> quality = keys({"low", "medium", "high"});
    const std::vector<ItemText> noYes = keys({"no", "yes"});
    const std::vector<ItemText> volume = fixed(numbered(1, 5), keys({"not_in_use"}));
    struct Row {
        const char *label;
        QWidget *control;
    };
    mDpkr53 = new QDateTimeEdit;
    mDpkr53->setCalendarPopup(true);
    // With not_in_use at tag 0, the factory cut-off value 5 selects "12.0(24.0)V". The language
    // list has no such item, so its factory value 1 selects "English".
    const Row rows[] = {
        {"mode_setting", addPopUp("mPtn11", &S::mB11Data, keys({"manual", "event"}))},
        {"f_video_qty", addPopUp("mPtn12", &S::mB12Data, quality)},
        {"r_video_qty", addPopUp("mPtn13", &S::mB13Data, quality)},
        {"motion_det_sen", addPopUp("mPtn21", &S::mB21Data, fixed(numbered(0, 5)))},
        {"d_mode_gs", addPopUp("mPtn22", &S::mB22Data, fixed(numbered(0, 5)))},
        {"p_mode_gs", addPopUp("mPtn23", &S::mB23Data, fixed(numbered(0, 5)))},
        {"audio_guide_vol", addPopUp("mPtn31", &S::mB31Data, volume)},
        {"audio_recording_vol", addPopUp("mPtn32", &S::mB32Data, volume)},
        {"osd", addPopUp("mPtn33", &S::mB33Data, noYes)},
        {"speed_unit", addPopUp("mPtn41", &S::mB41Data, fixed({QStringLiteral("km/h"), QStringLiteral("mph")}))},
        {"led_video_output", addPopUp("mPtn42", &S::mB42Data, noYes)},
        {"cut_off_volt", addPopUp("mPtn43", &S::mB43Data,
                                  fixed({"11.0(22.8)V", "11.4(23.1)V", "11.6(23.4)V", "11.8(23.7)V", "12.0(24.0)V",
                                         "12.2(24.3)V"},
                                        keys({"not_in_use"})))},
        {"record_ch", addPopUp("mPtn51", &S::mB51Data, keys({"setup_ch1", "setup_ch2"}))},
        {"apply_time_conf", addPopUp("mPtn52", &S::mB52Data, noYes)},
        {"time_conf", mDpkr53},
        {"setup_lang", addPopUp("mPtn61", &S::mB61Data,
                                fixed({"Korean", "English", "French", "Japanese", "Chinese", "Spanish"}))},
    };
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    int row = 0;
    for (const Row &each : rows) {
        grid->addWidget(label(each.label), row / 2 * 1, (row % 2) * 2);
        grid->addWidget(each.control, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    return tab;
}

QWidget *SetupPanel::makeSystemTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    mSldSysBrightness = new QSlider(Qt::Horizontal);
    mSldSysColor = new QSlider(Qt::Horizontal);
    mSldSysBrightness->setRange(0, 100);
    mSldSysColor->setRange(0, 100);
    connect(mSldSysBrightness, &QAbstractSlider::valueChanged, this, [this](int value) { mData.mSysBrightnessData = value; });
    connect(mSldSysColor, &QAbstractSlider::valueChanged, this, [this](int value) { mData.mSysColorData = value; });
    mBtnSensorReset = new QPushButton;
    mBtnSensorReset->setObjectName(QStringLiteral("mBtnSensorReset"));
    connect(mBtnSensorReset, &QAbstractButton::clicked, this, &SetupPanel::clickSensorResetButtonAction);
    mSldSysMovie = shareSlider(0, 100);
    mSldSysMotion = shareSlider(0, 100);
    mSldSysEvent = shareSlider(0, 100);
    mSldSysMovie->setObjectName(QStringLiteral("mSldSysMovie"));
    mSldSysMotion->setObjectName(QStringLiteral("mSldSysMotion"));
    mSldSysEvent->setObjectName(QStringLiteral("mSldSysEvent"));
    connect(mSldSysMotion, &QAbstractSlider::valueChanged, this, &SetupPanel::sliderMotionChangeVaule);
    connect(mSldSysEvent, &QAbstractSlider::valueChanged, this, &SetupPanel::sliderEventChangeVaule);
    mTxfSysMoviePer = new QLabel;
    mTxfSysMotionPer = new QLabel;
    mTxfSysEventPer = new QLabel;
    mTxfSysModelNm = new QLabel;
    mTxfSysFirmwareVer = new QLabel;
    mTxfSysSerialNum = new QLabel;
    std::vector<ItemText> zones;
    for (int item = kFirstTimeZoneItem; item <= kLastTimeZoneItem; ++item)
        zones.push_back({timeZoneText(item), false});
    // Tags start at 1 to match the item numbers timeZoneText uses; with the default of 0, a choice
    // would be saved as the neighbouring zone.
    QComboBox *zone = addPopUp("mPtnSys31", &SetupSettings::mSys31Data, zones, kFirstTimeZoneItem);
    QComboBox *dst = addPopUp("mPtnSys32", &SetupSettings::mSys32Data, {{"not_in_use"}, {"use"}});

    int row = 0;
    grid->addWidget(label("camera_setting"), row++, 0, 1, 3);
    grid->addWidget(label("brightness"), row, 0);
    grid->addWidget(mSldSysBrightness, row++, 1);
    grid->addWidget(label("setup_video_adj"), row, 0);
    grid->addWidget(mSldSysColor, row, 1);
    grid->addWidget(mBtnSensorReset, row++, 2);
    grid->addWidget(label("adjust_folder_ratio_of_sd_card"), row++, 0, 1, 3);
    // The normal share is what the two others leave: its slider only shows it.
    const std::pair<QSlider *, QLabel *> shares[] = {
        {mSldSysMovie, mTxfSysMoviePer}, {mSldSysMotion, mTxfSysMotionPer}, {mSldSysEvent, mTxfSysEventPer}};
    const char *const shareNames[] = {"manually_file", "parking_file", "event_file"};
    for (size_t i = 0; i < 3; ++i) {
        grid->addWidget(label(shareNames[i]), row, 0);
        grid->addWidget(shares[i].first, row, 1);
        grid->addWidget(shares[i].second, row++, 2);
    }
    grid->addWidget(label("some_file_may_be"), row++, 0, 1, 3);
    grid->addWidget(label("std_time_zone"), row, 0);
    grid->addWidget(zone, row++, 1);
    grid->addWidget(label("daylight_saving_time"), row, 0);
    grid->addWidget(dst, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Model")), row, 0);
    grid->addWidget(mTxfSysModelNm, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Firmware")), row, 0);
    grid->addWidget(mTxfSysFirmwareVer, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Serial")), row, 0);
    grid->addWidget(mTxfSysSerialNum, row++, 1);
    return tab;
}

// Gives nullptr for a name that addPopUp did not register.
QComboBox *SetupPanel::popUp(const QString &name) const
{
    for (const PopUp &each : mPopUps) {
        if (each.control->objectName() == name)
            return each.control;
    }
    return nullptr;
}

// Restores the defaults in memory only; the file path and the model and firmware texts are kept.
void SetupPanel::resetData()
{
    mSldSysMovie->setEnabled(false);
    mData = SetupSettings();
    mDivision = CardDivision();
}

// Replaces texts by position, so tags, selections and mData survive a language switch. Fixed texts
// are set here too, because addPopUp leaves them empty.
void SetupPanel::setLanguageUIItem()
{
    for (const auto &[label, key] : mTexts)
        label->setText(dashcamText(key));
    mTabvSetting->setTabText(0, dashcamText(QStringLiteral("basic_set")));
    mTabvSetting->setTabText(1, dashcamText(QStringLiteral("system_set")));
    for (const PopUp &each : mPopUps) {
        for (size_t i = 0; i < each.items.size(); ++i)
            each.control->setItemText(int(i), each.items[i].fromTable ? dashcamText(each.items[i].text)
                                                                       : each.items[i].text);
    }
    mBtnSensorReset->setText(dashcamText(QStringLiteral("reset_sensor")));
    mBtnInit->setText(dashcamText(QStringLiteral("reset")));
    mBtnSave->setText(dashcamText(QStringLiteral("save")));
    mBtnCancel->setText(dashcamText(QStringLiteral("cancel")));
    const bool korean = TRLanguageManager::sharedInstance().getSelectLangCode() == 0;
    mDpkr53->setLocale(QLocale(korean ? QStringLiteral("ko_KR") : QStringLiteral("en_US")));
}

// The normal share is not read but derived: motion 20 and event 30 leave 100 - 30 - 20 = 50.
// Missing version keys read as 0, giving "0.0.0".
void SetupPanel::loadSystemData(const QVariantMap &dictionary)
{
    mData = SetupSettings::fromDictionary(dictionary);
    const auto value = [&](const char *key) { return dictionary.value(QString::fromLatin1(key)).toInt(); };
    mDivision.motion = mData.mSysMotionPer;
    mDivision.event = mData.mSysEventPer;
    mDivision.movie = 100 - mDivision.event - mDivision.motion;
    mSysModelNm = dictionary.value(QStringLiteral("MODEL_NM")).toString();
    mSysFirmwareVer = QStringLiteral("%1.%2.%3")
                          .arg(value("VERSION_MAJOR"))
                          .arg(value("VERSION_MINOR_1"))
                          .arg(value("VERSION_MINOR_2"));
    mDpkr53->setDateTime(QDateTime::currentDateTime());
}

// Subtracts in 64 bits so that an extreme index cannot overflow, then clamps: INT32_MIN would give
// 2147483672 and becomes 2147483647.
int32_t SetupPanel::getTimeZoneValueWithIndex(int32_t index)
{
    return int32_t(std::clamp<int64_t>(int64_t(24) - index, INT32_MIN, INT32_MAX));
}

// Subtracting from 24 undoes itself, so one formula serves both ways: item 6 is stored as 18, and
// 24 - 18 is 6 again. A clamped value does not come back.
int32_t SetupPanel::getTimeZoneIndexWithValue(int32_t value)
{
    return getTimeZoneValueWithIndex(value);
}

void SetupPanel::refreshUIItem()
{
    for (const PopUp &each : mPopUps) {
        // A value outside the items selects none.
        const QSignalBlocker blocker(each.control);
        // findData returns -1 for an unlisted value, which clears the selection; mData keeps the
        // number until the user picks an item.
        each.control->setCurrentIndex(each.control->findData(mData.*each.field));
    }
    mDpkr53->setDateTime(QDateTime::currentDateTime());
    const std::pair<QSlider *, int32_t> sliders[] = {
        {mSldSysBrightness, mData.mSysBrightnessData}, {mSldSysColor, mData.mSysColorData},
        {mSldSysMovie, mDivision.movie}, {mSldSysMotion, mDivision.motion}, {mSldSysEvent, mDivision.event}};
    for (const auto &[slider, value] : sliders) {
        // Unblocked, setValue on a share slider would emit valueChanged and open the confirmation
        // again. Blocking also protects mData from the slider's range: a brightness of 120 shows
        // as 100 but stays 120.
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    mTxfSysMoviePer->setText(QStringLiteral("%1 %").arg(mDivision.movie));
    mTxfSysMotionPer->setText(QStringLiteral("%1 %").arg(mDivision.motion));
    mTxfSysEventPer->setText(QStringLiteral("%1 %").arg(mDivision.event));
    // The name's NUL padding stays in the field, not on the screen.
    mTxfSysModelNm->setText(mSysModelNm.section(QChar(0), 0, 0));
    mTxfSysSerialNum->setText(mSysSerialNum);
    mTxfSysFirmwareVer->setText(mSysFirmwareVer);
}

void SetupPanel::showPanel()
{
    // Over the middle of the main window the first time.
    if (!mPlaced && parentWidget()) {
        // The size must be settled before rect().center() is used, or the panel would land off
        // centre. Later calls leave it where the user moved it.
        adjustSize();
        move(parentWidget()->geometry().center() - rect().center());
        mPlaced = true;
    }
    show();
    raise();
    activateWindow();
}

void SetupPanel::hidePanel()
{
    hide();
}

void SetupPanel::sliderMotionChangeVaule()
{
    confirmDivision(mSldSysMotion, withParkingShare);
}

void SetupPanel::sliderEventChangeVaule()
{
    confirmDivision(mSldSysEvent, withEventShare);
}

// Asks before a new card division takes effect. apply computes the new division from the current
// one and the slider's value, so both sliders share this code. open() returns at once; the rest
// happens in the finished handler.
void SetupPanel::confirmDivision(QSlider *slider, CardDivision (*apply)(CardDivision, int32_t))
{
    // One box at a time: the pointer stays set until the handler clears it.
    if (mConfirmation)
        return;
    mConfirmation = new QMessageBox(QMessageBox::Warning, QString(), QStringLiteral("SD Card"), QMessageBox::NoButton,
                                    this);
    mConfirmation->setInformativeText(dashcamText(QStringLiteral("msg_file_may_be_deleted")));
    QAbstractButton *ok = mConfirmation->addButton(dashcamText(QStringLiteral("ok")), QMessageBox::AcceptRole);
    mConfirmation->addButton(dashcamText(QStringLiteral("cancel")), QMessageBox::RejectRole);
    mConfirmation->setAttribute(Qt::WA_DeleteOnClose);
    mConfirmation->setWindowModality(Qt::WindowModal);
    // The slider is read when the box is answered, not when it opens. Any ending other than the ok
    // button counts as cancel and leaves mDivision alone.
    connect(mConfirmation, &QMessageBox::finished, this, [this, ok, slider, apply] {
        if (mConfirmation->clickedButton() == ok) {
            zLog("ok");
            // mDivision is replaced first, then both shares are copied into mData, because saving
            // takes its values from mData.
            mData.mSysMotionPer = (mDivision = apply(mDivision, slider->value())).motion;
            mData.mSysEventPer = mDivision.event;
        } else {
            zLog("cancel");
        }
        // WA_DeleteOnClose destroys the box, so the pointer must be dropped; left set, it would
        // block later confirmations.
        mConfirmation = nullptr;
        // After a cancel this moves the slider back, as mDivision still holds the old share.
        refreshUIItem();
    });
    mConfirmation->open();
}

// Returns both values to 50, their factory setting, and keeps the other edits; the file changes
// only on a save.
void SetupPanel::clickSensorResetButtonAction()
{
    mData.mSysBrightnessData = 50;
    mData.mSysColorData = 50;
    refreshUIItem();
}

void SetupPanel::clickSetupInitButtonAction()
{
    resetData();
    refreshUIItem();
}

void SetupPanel::clickOkButtonAction()
{
    // The success box appears once the panel is hidden, so it belongs to the main window if there
    // is one. The failure box belongs to the panel, which stays open.
    QWidget *owner = parentWidget() ? parentWidget() : this;
    if (const std::optional<ZError> error = SetupFile::writeSettingFile(mSettingFileUrl, SetupFile::setupPatches(mData))) {
        zLog("setup.cfg not saved: %s", qUtf8Printable(error->description));
        auto *alert = new QMessageBox(QMessageBox::Warning, QString(), QStringLiteral("File Save Error.."),
                                      QMessageBox::NoButton, this);
        alert->setInformativeText(error->description);
        alert->addButton(dashcamText(QStringLiteral("ok")), QMessageBox::AcceptRole);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
        return;
    }
    hidePanel();
    auto *saved = new QMessageBox(QMessageBox::Information, QString(), QStringLiteral("설정 저장 완료"),
                                  QMessageBox::NoButton, owner);
    saved->addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
    saved->setAttribute(Qt::WA_DeleteOnClose);
    saved->setWindowModality(Qt::ApplicationModal);
    saved->open();
}

// Closes without undoing: edits stay in mData until loadSystemData or resetData replaces them.
void SetupPanel::clickCancelButtonAction()
{
    hidePanel();
}
