// The application controller's hold on the main window's dashcam column:
// its outlets, the kind buttons' states and tool tips, and the G-sensor
// cursor at the play position.
#include "AppController.h"

#include "Dashcam/DashcamText.h"
#include "Dashcam/GSensorGraph.h"
#include "Dashcam/TDrawView.h"
#include "DashcamArea.h"
#include "Movie/ZMovie.h"

#include <QAbstractButton>

void AppController::setDashcamArea(DashcamArea *area)
{
    if (!area)
        return;
    setRecordingTable(area->recordingTable());
    setGraphView(area->graphView());
    mViewLine = area->graphCursorView();
    setGpsDisplayItems(area->gpsDisplayItems());
    mBtnFileTypeN = area->fileTypeNButton();
    mBtnFileTypeE = area->fileTypeEButton();
    mBtnFileTypeP = area->fileTypePButton();
    connect(mBtnFileTypeN, &QAbstractButton::clicked, this, &AppController::touchBtnFileTypeN);
    connect(mBtnFileTypeE, &QAbstractButton::clicked, this, &AppController::touchBtnFileTypeE);
    connect(mBtnFileTypeP, &QAbstractButton::clicked, this, &AppController::touchBtnFileTypeP);
}

void AppController::setButtonItem()
{
    if (!mBtnFileTypeN)
        return;
    mBtnFileTypeN->setChecked(mFileTypeFilter.mIsFileTypeN);
    mBtnFileTypeE->setChecked(mFileTypeFilter.mIsFileTypeE);
    mBtnFileTypeP->setChecked(mFileTypeFilter.mIsFileTypeP);
}

void AppController::setButtonToolTipItem()
{
    if (!mBtnFileTypeN)
        return;
    mBtnFileTypeN->setToolTip(dashcamText(QStringLiteral("manually_file")));
    mBtnFileTypeE->setToolTip(dashcamText(QStringLiteral("event_file")));
    mBtnFileTypeP->setToolTip(dashcamText(QStringLiteral("parking_file")));
}

void AppController::refreshGSensorUIItem()
{
    if (!mViewLine || !_movie)
        return;
    // Without G-sensor curves the cursor would stand alone: none is drawn.
    const int32_t total = mRecordingData.gSensor.empty() ? 0 : gSensorWholeSeconds(_movie->duration());
    mViewLine->setGSensorLineWithTotalTime(total, gSensorWholeSeconds(_movie->currentTime()));
    mViewLine->refreshGraph();
}
