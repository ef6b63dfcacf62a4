// The application controller's hold on the main window's dashcam column:
// its outlets, the set-up of its controls and their redrawing.
#include "AppController.h"

#include "DashcamArea.h"
#include "Interface/HoverButton.h"

void AppController::setDashcamArea(DashcamArea *area)
{
    if (!area)
        return;
    setRecordingTable(area->recordingTable());
    setGraphView(area->graphView());
    mViewLine = area->graphCursorView();
    setGpsDisplayItems(area->gpsDisplayItems());
    setKindButtons(area->fileTypeNButton(), area->fileTypeEButton(), area->fileTypePButton());
    connect(area->fileListButton(), &QAbstractButton::clicked, this, [area] { area->setMapShown(false); });
    connect(area->mapButton(), &QAbstractButton::clicked, this, [area] { area->setMapShown(true); });
}

void AppController::initUIItem()
{
    initTableViewItem();
    // The zoom button and the colour sliders are set up here as they join
    // the window.
    setMapItemWithLati(std::nullopt, std::nullopt);
    setMapPinItemWithLati(std::nullopt, std::nullopt);
    setButtonToolTipItem();
    disableControlButton();
}

void AppController::refreshUIItem()
{
    setButtonItem();
    setTableViewItem();
}
