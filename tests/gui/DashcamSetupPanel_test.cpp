// The recorder-settings panel on a card's setup.cfg: opened by the setup
// button, its fields from the file, the card division confirmed or
// cancelled, the factory values, and the save, which patches the file in
// place or, when it cannot, keeps the panel open with the user's edits.
#include "ControllerTestFixture.h"

#include "Dashcam/DashcamText.h"
#include "Dashcam/SetupPanel.h"
#include "DashcamToolbar.h"
#include "support/GeneratedCard.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QtEndian>

namespace {

// Runs the recorder-settings panel against a real setup.cfg and checks the bytes it leaves behind.
// The generated card is shared and just read; each test works in its own temporary folder.
// openPanel() patches chosen fields into a copy of the file, keeps that copy as the baseline,
// opens the folder and clicks the setup button. The tests then edit through pop-ups and share
// sliders, save, wait for the alert and compare the file with the baseline.
const TestSupport::CardFixture setupCard("card-setup", {"--per-kind", "1", "--seconds", "2"});

QString card()
{
    return setupCard.path();
}

// Reads a 32-bit little-endian field at a byte offset, whatever the host's byte order. The offset
// is not checked, so the caller must know that the file reaches at least 4 bytes past it.
int32_t fieldAt(const QByteArray &file, int offset)
{
    return qFromLittleEndian<qint32>(file.constData() + offset);
}

class SetupPanelTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(card().isEmpty());
        ControllerTest::SetUp();
        // A card of our own: the panel writes its setup.cfg.
        const QString recording = "inf0_20261216_083000_0001_002.avi";
        ASSERT_TRUE(QFile::copy(card() + "/" + recording, folder.path() + "/" + recording));
        setupPath = folder.path() + "/setup.cfg";
        // Kept in memory and not yet written to the folder, so each test decides which setup.cfg,
        // if any, its card has.
        original = TestSupport::readFileBytes(card() + "/setup.cfg");
    }

    // Writes the card's setup.cfg with the fields changed, then opens the
    // card and clicks the setup button.
    SetupPanel *openPanel(const std::vector<std::pair<int, int32_t>> &fields = {})
    {
        // Patching goes to a copy, so original keeps the card's own bytes.
        QByteArray file = original;
        for (const auto &[offset, value] : fields)
            qToLittleEndian(value, file.data() + offset);
        // The file must be in place before the button is clicked, since the panel takes its fields
        // from it.
        TestSupport::writeFileBytes(setupPath, file);
        written = file;
        EXPECT_TRUE(controller->application(QStringList{folder.path()}));
        window.dashcamToolbar().mBtnSetup->click();
        SetupPanel *panel = controller->setupPanel();
        EXPECT_TRUE(panel && panel->isVisible());
        return panel;
    }

    // Moves a share slider and answers the confirmation.
    static void moveShare(SetupPanel *panel, QSlider *slider, int value, bool confirm)
    {
        // Setting the value brings up the confirmation without blocking, so the helper can go on
        // and answer it.
        slider->setValue(value);
        QMessageBox *sheet = panel->confirmation();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->text(), "SD Card");
        EXPECT_EQ(sheet->informativeText(), dashcamText("msg_file_may_be_deleted"));
        for (QAbstractButton *button : sheet->buttons()) {
            if (button->text() == dashcamText(confirm ? "ok" : "cancel")) {
                button->click();
                // The click closes the sheet, so its other buttons are left alone.
                break;
            }
        }
        // Also fails when no button had the expected text, as the sheet would then still be open.
        ASSERT_EQ(panel->confirmation(), nullptr);
    }

    // In the order normal, parking, event, as the step table below lists them.
    static std::tuple<int, int, int> shares(const SetupPanel *panel)
    {
        return {panel->cardDivision().movie, panel->cardDivision().motion, panel->cardDivision().event};
    }

    QTemporaryDir folder;
    QString setupPath;
    QByteArray original, written;
};

}

TEST_F(SetupPanelTest, TheSetupButtonShowsTheFileAndASaveWritesOnlyItsFields)
{
    SetupPanel *panel = openPanel({{300, 3}, {276, 0}});
    EXPECT_EQ(panel->settingFileUrl(), folder.path() + "/setup.cfg");
    EXPECT_EQ(panel->firmwareVersion(), "1.2.3");
    EXPECT_TRUE(panel->modelName().startsWith("ZELVIK-DR2"));
    EXPECT_EQ(panel->popUp("mPtn12")->currentText(), dashcamText("high"));
    EXPECT_EQ(panel->popUp("mPtn43")->currentText(), "12.0(24.0)V");
    // Time_Zone 18 is the item of index 6; the speaker is off, its level kept.
    EXPECT_EQ(panel->popUp("mPtnSys31")->currentData().toInt(), 6);
    // With the on/off field at 0 the pop-up shows 0, although the level field holds 3.
    EXPECT_EQ(panel->popUp("mPtn31")->currentData().toInt(), 0);
    EXPECT_EQ(panel->mTxfSysMoviePer->text(), "50 %");

    // The user chooses event recording and a microphone level of 4.
    for (const auto &[name, index] : {std::pair{"mPtn11", 1}, {"mPtn32", 4}}) {
        QComboBox *popUp = panel->popUp(name);
        popUp->setCurrentIndex(index);
        // setCurrentIndex() alone does not send activated, the signal of a user's choice.
        emit popUp->activated(index);
    }
    panel->mBtnSave->click();
    EXPECT_FALSE(panel->isVisible());
    // The alert comes some time after the click; the file is read back once it has arrived.
    ASSERT_TRUE(waitFor([&] { return alerts.contains("설정 저장 완료|"); }));

    const QByteArray saved = TestSupport::readFileBytes(setupPath);
    ASSERT_EQ(saved.size(), written.size());
    EXPECT_EQ(fieldAt(saved, 316), 1);   // USE_Event_Mode
    // One pop-up stands for two fields: choosing level 4 leaves the microphone on here and its
    // level at offset 304.
    EXPECT_EQ(fieldAt(saved, 268), 1);   // Mic
    EXPECT_EQ(fieldAt(saved, 304), 4);   // Mic_Vol
    EXPECT_EQ(fieldAt(saved, 276), 0);   // Speaker_On_Off
    EXPECT_EQ(fieldAt(saved, 300), 3);   // Speaker_Vol kept
    EXPECT_EQ(fieldAt(saved, 356), 18);  // Time_Zone
    const std::set<int> changed{316, 268, 304};
    for (int offset = 0; offset < saved.size(); ++offset) {
        // Rounds down to the start of the 4-byte field: byte 270 belongs to 268 and is skipped.
        // This works because the changed offsets are all multiples of 4.
        if (!changed.count(offset - offset % 4)) {
            ASSERT_EQ(saved[offset], written[offset]) << "byte " << offset;
        }
    }
}

TEST_F(SetupPanelTest, TheCardDivisionFollowsEachConfirmedMoveAndCancelPutsTheSliderBack)
{
    SetupPanel *panel = openPanel();
    // Each step starts from the one before, and each share stays at 10 or more. Moving parking
    // trades with normal: with event at 30, asking for 70 gives 60 and leaves normal 10. Moving
    // event trades with parking: with normal at 60, asking for 0 gives event 10 and parking 30,
    // and asking for 45 gives 30, as parking must keep 10.
    const struct {
        QSlider *slider;
        int value;
        bool confirm;
        std::tuple<int, int, int> after;  // normal, parking, event
    } steps[] = {
        {panel->mSldSysMotion, 70, false, {50, 20, 30}}, {panel->mSldSysMotion, 70, true, {10, 60, 30}},
        {panel->mSldSysMotion, 5, true, {60, 10, 30}},   {panel->mSldSysEvent, 0, false, {60, 10, 30}},
        {panel->mSldSysEvent, 0, true, {60, 30, 10}},    {panel->mSldSysEvent, 45, true, {60, 10, 30}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << step.value << (step.confirm ? " ok" : " cancel"));
        moveShare(panel, step.slider, step.value, step.confirm);
        EXPECT_EQ(shares(panel), step.after);
        // The slider must show the share granted, not the one asked for: after 70 it stands at 60,
        // or back at 20 when cancelled.
        EXPECT_EQ(panel->mSldSysMotion->value(), std::get<1>(step.after));
        EXPECT_EQ(panel->mSldSysEvent->value(), std::get<2>(step.after));
        EXPECT_EQ(panel->mTxfSysMoviePer->text(), QString("%1 %").arg(std::get<0>(step.after)));
    }
    // The normal share follows from the other two, so the user cannot move it.
    EXPECT_FALSE(panel->mSldSysMovie->isEnabled());

    // The factory values come back without a write.
    panel->mBtnInit->click();
    EXPECT_EQ(shares(panel), std::make_tuple(50, 20, 30));
    EXPECT_EQ(TestSupport::readFileBytes(setupPath), written);
}

TEST_F(SetupPanelTest, ABrokenDivisionFromTheFileIsMendedByTheFirstConfirmation)
{
    // Event 85 with parking 10 leaves 5 for normal recordings.
    SetupPanel *panel = openPanel({{392, 85}, {400, 10}});
    // Loading shows the file's shares as they are, even with normal below 10.
    EXPECT_EQ(shares(panel), std::make_tuple(5, 10, 85));
    moveShare(panel, panel->mSldSysMotion, 20, true);
    // Normal and parking at 10 each leave 80 for event, so event gives up 5 and the 20 asked for
    // parking becomes 10. The sum is 100 again.
    EXPECT_EQ(shares(panel), std::make_tuple(10, 10, 80));
    panel->mBtnSave->click();
    ASSERT_TRUE(waitFor([&] { return alerts.contains("설정 저장 완료|"); }));
    const QByteArray saved = TestSupport::readFileBytes(setupPath);
    EXPECT_EQ(fieldAt(saved, 392), 80);
    EXPECT_EQ(fieldAt(saved, 400), 10);
}

TEST_F(SetupPanelTest, PopUpValuesOutsideTheirItemsSelectNothing)
{
    // Offset 316 feeds mPtn11, 356 feeds mPtnSys31 and 44 feeds mPtn61. The large negative value
    // still fits the 32-bit field.
    SetupPanel *panel = openPanel({{316, 9}, {356, -2000000000}, {44, -1}});
    EXPECT_EQ(panel->popUp("mPtn11")->currentIndex(), -1);
    EXPECT_EQ(panel->popUp("mPtnSys31")->currentIndex(), -1);
    EXPECT_EQ(panel->popUp("mPtn61")->currentIndex(), -1);
    // Saved unchanged.
    panel->mBtnSave->click();
    ASSERT_TRUE(waitFor([&] { return alerts.contains("설정 저장 완료|"); }));
    const QByteArray saved = TestSupport::readFileBytes(setupPath);
    // A pop-up without a selection must not write its -1 index over the stored number.
    EXPECT_EQ(fieldAt(saved, 316), 9);
    EXPECT_EQ(fieldAt(saved, 356), -2000000000);
    EXPECT_EQ(fieldAt(saved, 44), -1);
}

TEST_F(SetupPanelTest, AFileThatCannotBeWrittenKeepsThePanelOpenWithTheEdits)
{
    SetupPanel *panel = openPanel();
    QComboBox *mode = panel->popUp("mPtn11");
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    // Still readable, so the comparison at the end can load it.
    ASSERT_TRUE(QFile::setPermissions(setupPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    panel->mBtnSave->click();
    // Waits for whatever alert comes first, so that a wrong one is reported by the next check
    // instead of as a timeout.
    ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    EXPECT_TRUE(alerts.first().startsWith("File Save Error..|")) << alerts.first().toStdString();
    EXPECT_FALSE(alerts.contains("설정 저장 완료|"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->settings().mB11Data, 1);
    EXPECT_EQ(mode->currentIndex(), 1);
    // The failed save must not leave the file partly written.
    EXPECT_EQ(TestSupport::readFileBytes(setupPath), written);
}

TEST_F(SetupPanelTest, WithoutARecordingOrWithAShortFileThePanelStaysClosed)
{
    // Nothing has been opened yet, so there is no card folder to take a setup.cfg from.
    window.dashcamToolbar().mBtnSetup->click();
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 1; }));
    EXPECT_EQ(alerts.first(), dashcamText("msg_set_up_the_path_by_clicking") + "|");
    // Bytes 0 to 399 remain, so the file ends just before the parking share at offset 400.
    TestSupport::writeFileBytes(setupPath, original.left(400));
    ASSERT_TRUE(controller->application(QStringList{folder.path()}));
    window.dashcamToolbar().mBtnSetup->click();
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 2; }));
    EXPECT_EQ(alerts.last(), "File Open Error..|");
    // Either outcome counts as closed: no panel was made, or one exists but is hidden.
    EXPECT_TRUE(!controller->setupPanel() || !controller->setupPanel()->isVisible());
}
