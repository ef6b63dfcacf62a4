#pragma once
// The dashcam items of the main window. The column at the window's right
// holds the three recording-kind filter buttons, the recording table or, in
// its place, the drive map, and the G-sensor graph (a cursor view stacked
// over a curve view). The GPS panel below the movie holds the GPS fix icon,
// the three speed digits and the latitude and longitude fields. The window
// places the toolbar's file-list and map buttons in the column and its
// speed-unit button in the GPS panel. The controller takes the items as
// outlets.
#include "Dashcam/GpsDashboard.h"

#include <QRect>
#include <QWidget>

class HoverButton;
class QAbstractButton;
class RecordingTableView;
class TDrawView;

// The places of the items, origin at the top left of the column or of the
// GPS panel.
namespace DashcamAreaLayout {

inline constexpr QRect fileTypeNButtonFrame{0, 0, 80, 28};
inline constexpr QRect fileTypeEButtonFrame{85, 0, 80, 28};
inline constexpr QRect fileTypePButtonFrame{170, 0, 80, 28};
inline constexpr QRect fileListButtonFrame{0, 34, 121, 28};
inline constexpr QRect mapButtonFrame{129, 34, 121, 28};
// The recording table and the map take turns in one place.
inline constexpr QRect fileAreaFrame{0, 70, 250, 460};
inline constexpr QRect graphFrame{0, 538, 250, 169};

// In the GPS panel: the fix and the speed at the left, the position at the
// right.
inline constexpr QRect gpsSignalFrame{24, 29, 44, 44};
// The hundreds digit; the tens and ones follow to its right.
inline constexpr QRect speedDigitFrame{84, 28, 30, 46};
inline constexpr int speedDigitSpacing = 32;
inline constexpr QRect velocityButtonFrame{192, 36, 64, 30};
// The degrees, minutes, seconds and hemisphere fields of the latitude row;
// the longitude row lies rowSpacing below.
inline constexpr QRect degreesFieldFrame{330, 20, 70, 24};
inline constexpr QRect minutesFieldFrame{408, 20, 70, 24};
inline constexpr QRect secondsFieldFrame{486, 20, 180, 24};
inline constexpr QRect hemisphereFieldFrame{674, 20, 60, 24};
inline constexpr int rowSpacing = 38;

}

class DashcamArea : public QWidget {
public:
    // The column is a child of parent; the GPS items go into gpsPanel.
    DashcamArea(QWidget *parent, QWidget *gpsPanel);

    QAbstractButton *fileTypeNButton() const;
    QAbstractButton *fileTypeEButton() const;
    QAbstractButton *fileTypePButton() const;
    RecordingTableView *recordingTable() const { return mTlvFileList; }
    // The curves' view and the cursor's view above it.
    TDrawView *graphView() const { return mViewDraw; }
    TDrawView *graphCursorView() const { return mViewLine; }
    const GpsDisplayItems &gpsDisplayItems() const { return mGpsItems; }

private:
    HoverButton *mBtnFileTypeN;
    HoverButton *mBtnFileTypeE;
    HoverButton *mBtnFileTypeP;
    RecordingTableView *mTlvFileList;
    TDrawView *mViewDraw;
    TDrawView *mViewLine;
    GpsDisplayItems mGpsItems;
};
