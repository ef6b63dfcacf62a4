/*
 * Checks the controller's dashcam state at start-up: the stored language code passed to the string
 * tables, and the default map region with no GPS data. The setting must be stored before a
 * controller is constructed, because construction alone carries it over. The window and the
 * display items are set before awakeFromNib, which the map checks follow.
 */
#include "AppController.h"
#include "Dashcam/TRLanguageManager.h"
#include "MainWindow.h"
#include "Platform/GeoMapView.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AppControllerDashcamTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().setStorageFolder(settings.path()); }
    QTemporaryDir settings;
};

}

TEST_F(AppControllerDashcamTest, TheStoredLanguageCodeReachesTheStringTables)
{
    const struct {
        QVariant stored;
        // Without a stored value the code is 1; text that is not a number gives 0, the same as a
        // stored "0".
        int32_t code;
    } cases[] = {{QVariant(), 1}, {"0", 0}, {"3", 3}, {"not a number", 0}};
    for (const auto &c : cases) {
        UserDefaults::standard().setObject(c.stored, ZKey::UserLanguage);
        AppController controller;
        EXPECT_EQ(TRLanguageManager::sharedInstance().getSelectLangCode(), c.code) << c.stored.toString().toStdString();
    }
    // The language manager is shared by the whole process, so the last case's code would otherwise
    // carry over into later tests.
    TRLanguageManager::sharedInstance().setSelectLangCode(TRLanguageManager::kEnglish);
}

TEST_F(AppControllerDashcamTest, StartUpShowsTheDefaultRegionWithItsPinAndNoGpsData)
{
    // The items struct holds plain pointers to these widgets, which are declared before the
    // controller and so outlive it.
    QLabel signal, digits[3];
    GeoMapView map;
    GpsDisplayItems items;
    items.mImvGpsSignal = &signal;
    items.mImv100vel = &digits[0];
    items.mImv10vel = &digits[1];
    items.mImv1vel = &digits[2];
    items.mMpvDriveMap = &map;
    AppController controller;
    MainWindow window;
    controller.setMainWindow(&window);
    controller.setGpsDisplayItems(items);
    controller.awakeFromNib();

    const GeoCoordinate defaultPosition{37.5555316, 126.9714326};
    ASSERT_EQ(map.annotations().size(), 1);
    EXPECT_EQ(map.annotations().first()->coordinate(), defaultPosition);
    EXPECT_EQ(map.region(), regionWithDistance(defaultPosition, 400, 400));
    EXPECT_EQ(controller.dashcamSession().gpsState().mCurrGPSSignal, "V");
    EXPECT_EQ(controller.dashcamSession().gpsState().mCurrVelocity, "-99");

    // Without a recording there is no GPS record for any time.
    controller.checkCurrTimeAction(3.5f);
    controller.refreshGPSUIItem();
    // The refresh keeps the "V" state, still gives the signal label a picture, and neither adds a
    // second pin nor removes the first.
    EXPECT_EQ(controller.dashcamSession().gpsState().mCurrGPSSignal, "V");
    EXPECT_FALSE(signal.pixmap().isNull());
    EXPECT_EQ(map.annotations().size(), 1);
}
