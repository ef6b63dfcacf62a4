#pragma once
// The recorder-settings panel: the settings of the card's setup.cfg in a tab
// of basic settings (recording mode, video quality, sensitivities, volumes,
// display, speed unit, LED, cut-off voltage, channels, time, language) and a
// tab of system settings (camera brightness and colour, the card's division
// between normal, parking and event recordings, time zone, daylight-saving
// time, model and firmware). It holds one integer per setting, fills its
// controls from them and takes the controls' changes; a change of the card
// division is confirmed first; saving patches the file in place through the
// crash-safe writer. A tool window of the main window.
#include "Dashcam/CardDivision.h"
#include "Dashcam/SetupFile.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QMessageBox;
class QSlider;
class QTabWidget;

class SetupPanel : public QWidget {
    Q_OBJECT
public:
    using SetupSettings = SetupFile::SetupSettings;

    explicit SetupPanel(QWidget *mainWindow);

    void setSettingFileUrl(const QString &path) { mSettingFileUrl = path; }
    const QString &settingFileUrl() const { return mSettingFileUrl; }
    void resetData();
    void setLanguageUIItem();
    void loadSystemData(const QVariantMap &dictionary);
    static int32_t getTimeZoneValueWithIndex(int32_t index);
    static int32_t getTimeZoneIndexWithValue(int32_t value);
    void refreshUIItem();
    void showPanel();
    void hidePanel();

    // The card-division sliders moved: the confirmation sheet opens; its
    // answer applies the move or puts the slider back.
    void sliderMotionChangeVaule();
    void sliderEventChangeVaule();
    void clickSensorResetButtonAction();
    void clickSetupInitButtonAction();
    // Writes the fields into the file. On success the panel closes and says
    // so; on failure an alert says why and the panel stays open with the
    // edits.
    void clickOkButtonAction();
    void clickCancelButtonAction();

    // The fields.
    const SetupSettings &settings() const { return mData; }
    const CardDivision &cardDivision() const { return mDivision; }
    const QString &modelName() const { return mSysModelNm; }
    const QString &firmwareVersion() const { return mSysFirmwareVer; }

    // Controls, for tests and the window's layout: the pop-ups by field name
    // ("mPtn11" ... "mPtn61", "mPtnSys31", "mPtnSys32").
    QComboBox *popUp(const QString &name) const;
    QSlider *mSldSysBrightness, *mSldSysColor, *mSldSysMovie, *mSldSysMotion, *mSldSysEvent;
    QLabel *mTxfSysMoviePer, *mTxfSysMotionPer, *mTxfSysEventPer, *mTxfSysModelNm, *mTxfSysFirmwareVer,
        *mTxfSysSerialNum;
    QDateTimeEdit *mDpkr53;
    QAbstractButton *mBtnSensorReset, *mBtnInit, *mBtnSave, *mBtnCancel;
    QTabWidget *mTabvSetting;
    // The card-division confirmation while it is open, else none.
    QMessageBox *confirmation() const { return mConfirmation; }

private:
    // A pop-up item's text: a string-table key, or a fixed text.
    struct ItemText {
        QString text;
        bool fromTable = true;
    };
    struct PopUp {
        QComboBox *control;
        int32_t SetupSettings::*field;
        std::vector<ItemText> items;  // tagged by position
        int firstTag = 0;
    };
    QWidget *makeBasicTab();
    QWidget *makeSystemTab();
    QComboBox *addPopUp(const char *name, int32_t SetupSettings::*field, std::vector<ItemText> items,
                        int firstTag = 0);
    QLabel *label(const char *key);
    void confirmDivision(QSlider *slider, CardDivision (*apply)(CardDivision, int32_t));

    SetupSettings mData;
    CardDivision mDivision;
    QString mSysModelNm, mSysFirmwareVer, mSysSerialNum;
    QString mSettingFileUrl;
    std::vector<PopUp> mPopUps;
    // Labels by string-table key.
    std::vector<std::pair<QLabel *, QString>> mTexts;
    QMessageBox *mConfirmation = nullptr;
    bool mPlaced = false;
};
