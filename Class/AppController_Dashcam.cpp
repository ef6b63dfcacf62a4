// The application controller's hold on the main window's dashcam column:
// its outlets, the set-up of its controls and their redrawing.
#include "AppController.h"

#include "DashcamArea.h"
#include "Interface/HoverButton.h"

// Takes over the views of the dashcam column as outlets, gives the controls their starting state
// and redraws them from what the session holds. A null area leaves the present outlets as they
// are.
void AppController::setDashcamArea(DashcamArea *area)
{
    if (!area)
        return;
    setRecordingTable(area->recordingTable());
    setGraphView(area->graphView());
    mViewLine = area->graphCursorView();
    setGpsDisplayItems(area->gpsDisplayItems());
    mViewMapArea = area->gpsDisplayItems().mMpvDriveMap;
    setKindButtons(area->fileTypeNButton(), area->fileTypeEButton(), area->fileTypePButton());
}

void AppController::initUIItem()
{
    initTableViewItem();
    initButtonItem();
    initSliderItem();
    setMapItemWithLati(std::nullopt, std::nullopt);
    setMapPinItemWithLati(std::nullopt, std::nullopt);
    setButtonToolTipItem();
    disableControlButton();
}

void AppController::refreshUIItem()
{
    setViewItem();
    setButtonItem();
    setTableViewItem();
}

QString AppController::currFileFolder() const
{
    // Dropping the last part leaves the folder without a slash at its end: /card/Normal/a.avi
    // gives /card/Normal. An empty path splits into one empty part, so removeLast still has
    // something to remove.
    QStringList components = mDashcam.currFileURL().path().split(QLatin1Char('/'));
    components.removeLast();
    return components.join(QLatin1Char('/'));
}
