// The floating viewer-settings panel: opened by the viewer button, its
// language pop-up, its remembered tab, the camera and mirroring radios, the
// colour sliders in step with the main window's, the play-rate slider and
// dragging by its body.
#include "ControllerTestFixture.h"

#include "Dashcam/ControlPanel.h"
#include "Dashcam/DashcamText.h"
#include "Dashcam/TRLanguageManager.h"
#include "DashcamToolbar.h"
#include "Interface/SkinStyle.h"
#include "Interface/SliderScale.h"
#include "Interface/TRSlider.h"
#include "PlaybackRules.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

namespace {

// Drives the viewer-settings panel through a live controller and main window and checks that a
// change on one side shows on the other. The tests get the panel from openPanel(), work its
// widgets or call its actions, and read the outcome from the controller, the toolbar, the stored
// settings or the recorded messages. Movie tests first wait for play or for a seek to land,
// because the controller acts on the current state.
class ControlPanelTest : public ControllerTest {
protected:
    // Clicks the real button, which also closes an open panel, so a test calls this once. The
    // check does not stop the test: a null panel is still returned to the caller.
    ControlPanel *openPanel()
    {
        window.dashcamToolbar().mBtnViewer->click();
        ControlPanel *panel = controller->controlPanel();
        EXPECT_TRUE(panel && panel->isVisible());
        return panel;
    }
    void TearDown() override
    {
        // The language manager is shared by the whole process, so a language chosen here would
        // otherwise change the texts that later tests compare.
        TRLanguageManager::sharedInstance().setSelectLangCode(TRLanguageManager::kEnglish);
        ControllerTest::TearDown();
    }
};

}

TEST_F(ControlPanelTest, TheLanguageIsStoredAtOnceAndReachesTheToolTipsWhenThePanelCloses)
{
    ControlPanel *panel = openPanel();
    const QString englishTip = window.dashcamToolbar().mBtnSetup->toolTip();
    QComboBox *language = panel->languagePopUp();
    // Finds the item whose data is language code 0, which need not be the item in row 0.
    language->setCurrentIndex(language->findData(0));
    // Qt sends activated for a user's choice but not for setCurrentIndex(), so the test sends it
    // itself.
    emit language->activated(language->currentIndex());
    EXPECT_EQ(UserDefaults::standard().stringForKey(ZKey::UserLanguage), "0");
    EXPECT_EQ(TRLanguageManager::sharedInstance().getSelectLangCode(), 0);
    EXPECT_EQ(panel->mBtnOk->text(), dashcamText("ok"));
    // The panel's own button has changed by now, while the toolbar keeps its old tool tip until
    // the panel closes.
    EXPECT_EQ(window.dashcamToolbar().mBtnSetup->toolTip(), englishTip);
    window.dashcamToolbar().mBtnViewer->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(window.dashcamToolbar().mBtnSetup->toolTip(), dashcamText("cam_conf"));
    // Without this, the check above would also pass if both languages had the same text.
    EXPECT_NE(window.dashcamToolbar().mBtnSetup->toolTip(), englishTip);
}

TEST_F(ControlPanelTest, TheTabIsRememberedAndAnUnknownOneShowsTheFirst)
{
    UserDefaults::standard().setObject(QStringLiteral("no such tab"), ZKey::ControlTab);
    ControlPanel *panel = openPanel();
    EXPECT_EQ(panel->selectedTab(), 0);
    panel->segmentedControlAction(2);
    panel->hidePanel();
    // What is stored is the tab's identifier, not its index.
    EXPECT_EQ(UserDefaults::standard().stringForKey(ZKey::ControlTab), ControlPanel::tabIdentifiers().at(2));
    // A new panel reads the stored tab while it is built; it need not be shown.
    ControlPanel second(*controller, &window);
    EXPECT_EQ(second.selectedTab(), 2);
}

// The information tab shows the open movie's size and bit rate, its frame
// rates and the range repeat's ends, kept up by the controller.
TEST_F(ControlPanelTest, TheInformationTabShowsSizeFrameRateAndRepeatRange)
{
    setDisplayPlaylist({clip("info", 30)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // Play must have begun before the pause. Otherwise the wait for rate 0 could pass at once on a
    // movie that has not started yet.
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    controller->pause();
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() == 0; }));
    ControlPanel *panel = openPanel();
    panel->segmentedControlAction(2);
    // isVisible() also needs the parent page to be showing, so this proves that index 2 is the tab
    // with these fields.
    for (QLabel *field : {panel->_dataSizeBpsTextField, panel->_fpsTextField, panel->_repeatBeginningTextField,
                          panel->_repeatEndTextField})
        EXPECT_TRUE(field->isVisible()) << field->objectName().toStdString();
    ZMovie *movie = controller->movie();
    EXPECT_EQ(panel->_dataSizeBpsTextField->text(), ZPlayback::dataSizeBpsText(movie->fileSize(), movie->bitRate()));
    EXPECT_TRUE(panel->_dataSizeBpsTextField->text().endsWith(" MB") ||
                panel->_dataSizeBpsTextField->text().contains(" kbps"))
        << panel->_dataSizeBpsTextField->text().toStdString();
    // While paused there is no measured rate, so the first half shows dashes beside the movie's
    // own 25 frames per second.
    EXPECT_EQ(panel->_fpsTextField->text(), "--.-- / 25.00");
    EXPECT_EQ(panel->_repeatBeginningTextField->text(), "--:--:--");

    controller->gotoTime(4);
    ASSERT_TRUE(waitForTimeNear(4));
    // -1 takes the current time as the beginning, 1 takes it as the end and 0 clears both. Each
    // seek must therefore have landed before the action is called: 4 s gives 00:00:04 and 9 s
    // gives 00:00:09.
    controller->rangeRepeatAction(-1);
    controller->gotoTime(9);
    ASSERT_TRUE(waitForTimeNear(9));
    controller->rangeRepeatAction(1);
    EXPECT_EQ(panel->_repeatBeginningTextField->text(), "00:00:04");
    EXPECT_EQ(panel->_repeatEndTextField->text(), "00:00:09");
    controller->rangeRepeatAction(0);
    EXPECT_EQ(panel->_repeatEndTextField->text(), "--:--:--");
    controller->closeMovie();
    EXPECT_EQ(panel->_dataSizeBpsTextField->text(), "");
}

TEST_F(ControlPanelTest, WithoutAMovieTheRadiosStayAsTheyAre)
{
    ControlPanel *panel = openPanel();
    panel->mRBtnCh2->click();
    // click() has already checked the rear radio by the time the panel reacts, so this shows the
    // panel putting the front one back.
    EXPECT_TRUE(panel->mRBtnCh1->isChecked());
    EXPECT_FALSE(panel->mRBtnCh2->isChecked());
    EXPECT_TRUE(controller->getmIs1ChMode());
    panel->mRBtnVertical->click();
    EXPECT_FALSE(panel->mRBtnVertical->isChecked());
    EXPECT_FALSE(controller->getmIsRightLeftTurn());
    panel->mRBtnRetryOn->click();
    EXPECT_TRUE(panel->mRBtnRetryOff->isChecked());
}

TEST_F(ControlPanelTest, TheMirroringRadiosFollowTheMainWindowsFlips)
{
    setDisplayPlaylist({clip("mirror", 4)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ControlPanel *panel = openPanel();
    // The names cross over: the horizontal radio goes with the top-bottom flip, the vertical one
    // with the right-left flip.
    panel->mRBtnHorizontal->click();
    EXPECT_TRUE(controller->getmIsTopBottomTurn());
    EXPECT_TRUE(panel->mRBtnHorizontal->isChecked());
    controller->touchBtnRightLeftTurn();
    EXPECT_TRUE(panel->mRBtnVertical->isChecked());
    EXPECT_FALSE(panel->mRBtnHorizontal->isChecked());
    // The same flip a second time switches it off, and then neither radio may stay checked.
    controller->touchBtnRightLeftTurn();
    EXPECT_FALSE(panel->mRBtnVertical->isChecked());
    EXPECT_FALSE(panel->mRBtnHorizontal->isChecked());
}

TEST_F(ControlPanelTest, TheColourSlidersMoveWithTheMainWindowsAndTheDefaultsResetBoth)
{
    ControlPanel *panel = openPanel();
    // The colour sliders hold hundredths, so 1.5 becomes 150 here and -0.5 becomes -50 below.
    setSliderValue(panel->_videoContrastSlider, 1.5, kColorSliderScale);
    EXPECT_EQ(messages.last(), "Contrast 1.50");
    EXPECT_EQ(window.dashcamToolbar().mSldContrast->value(), 150);
    setSliderValue(window.dashcamToolbar().mSldBrightness, -0.5, kColorSliderScale);
    EXPECT_EQ(panel->_videoBrightnessSlider->value(), -50);
    messages.clear();
    panel->videoColorControlsDefaultsAction(4);
    // Further messages may follow the reset; the first three and their order are what counts. The
    // size is asserted so that a short list stops the test here.
    ASSERT_GE(messages.size(), 3);
    EXPECT_EQ(messages.mid(0, 3), QStringList({"Brightness 0.00", "Contrast 1.00", "Saturation 1.00"}));
    EXPECT_EQ(window.dashcamToolbar().mSldBrightness->value(), 0);
    EXPECT_EQ(window.dashcamToolbar().mSldContrast->value(), 100);
    EXPECT_EQ(panel->_videoContrastSlider->value(), 100);
}

TEST_F(ControlPanelTest, TheRateSliderSetsThePlayRateAndFollowsIt)
{
    ControlPanel *panel = openPanel();
    // The slider's position is not the rate itself. The values checked here fit position = 0.5 +
    // rate * 5/6: 1.75 gives rate 1.5, rate 2 sits at 13/6 and rate 1 at 4/3.
    setSliderValue(panel->_playbackRateSlider, 1.75, kRateSliderScale);
    EXPECT_FLOAT_EQ(controller->playRate(), 1.5f);
    panel->updatePlaybackRateSlider(2.0f);
    EXPECT_NEAR(sliderValue(panel->_playbackRateSlider, kRateSliderScale), 13.0 / 6, 1e-6);
    panel->playbackRateAction(false);
    EXPECT_FLOAT_EQ(controller->playRate(), 1.0f);
    EXPECT_NEAR(sliderValue(panel->_playbackRateSlider, kRateSliderScale), 4.0 / 3, 1e-6);
}

TEST_F(ControlPanelTest, DraggingThePanelUpwardStopsAtTheScreensTop)
{
    ControlPanel *panel = openPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const int top = panel->screen()->geometry().top();
    panel->move(200, top + 100);
    // The window system may carry out the move later, and the drag is reckoned from the position
    // the panel has when pressed.
    ASSERT_TRUE(waitFor([&] { return panel->pos() == QPoint(200, top + 100); }, 10000));
    const QPointF inside(40, 10);
    const QPointF grab = QPointF(panel->pos()) + inside;
    QMouseEvent press(QEvent::MouseButtonPress, inside, grab, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &press);
    // From (200, top + 100), 30 right and 300 up would end at top - 200. The panel stops at the
    // screen's top, while the sideways part still applies and gives x = 230.
    QMouseEvent drag(QEvent::MouseMove, inside, grab + QPointF(30, -300), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel, &drag);
    EXPECT_EQ(panel->pos(), QPoint(230, top));
    QMouseEvent release(QEvent::MouseButtonRelease, inside, grab, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &release);
    // (-1, -1) stands for no drag in progress, so a later move without a press has no old grab
    // point to work from.
    EXPECT_EQ(panel->initialDragPoint(), QPointF(-1, -1));
}

TEST_F(ControlPanelTest, ThePanelHasTheHUDLook)
{
    ControlPanel *panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
    const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // The title strip, a little less transparent than the body below it.
    EXPECT_NEAR(image.pixelColor(w / 2, 9).alpha(), 217, 2);
    // 204 of 255 is 80 percent opaque; the title strip's 217 is about 85 percent. The tolerance of
    // 2 allows for rounding.
    EXPECT_NEAR(image.pixelColor(4, h / 2).alpha(), 204, 2);
    // Round corners: transparent at the four corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    // HUD buttons and pop-up.
    SkinStyle *hud = SkinStyle::shared("HUD");
    // Compares pointers: the widgets must use the one shared style object, not another of the same
    // look.
    EXPECT_EQ(panel->mBtnOk->style(), hud);
    EXPECT_EQ(panel->languagePopUp()->style(), hud);
}
