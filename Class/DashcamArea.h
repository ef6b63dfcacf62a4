#pragma once
// The dashcam column of the main window, beside the movie view: the three
// recording-kind filter buttons, the recording table, the drive map, the
// G-sensor graph (a cursor view stacked over a curve view), the GPS fix
// icon, the three speed digits and the latitude and longitude fields. The
// controller takes its items as outlets.
#include "Dashcam/GpsDashboard.h"

#include <QRect>
#include <QWidget>

class QAbstractButton;
class RecordingTableView;
class TDrawView;

// The places of the column's items in the column's coordinates, origin at
// its bottom left.
namespace DashcamAreaLayout {

inline constexpr QRect areaFrame{766, 8, 250, 707};
inline constexpr QRect fileTypeNButtonFrame{0, 675, 78, 26};
inline constexpr QRect fileTypeEButtonFrame{86, 675, 78, 26};
inline constexpr QRect fileTypePButtonFrame{172, 675, 78, 26};
inline constexpr QRect fileListFrame{0, 467, 250, 200};
inline constexpr QRect driveMapFrame{0, 259, 250, 200};
inline constexpr QRect graphFrame{0, 161, 250, 90};
inline constexpr QRect gpsSignalFrame{0, 113, 40, 40};
// The hundreds digit; the tens and ones follow to its right.
inline constexpr QRect speedDigitFrame{60, 113, 22, 40};
inline constexpr int speedDigitSpacing = 24;
// The degrees, minutes, seconds and hemisphere fields of the latitude row;
// the longitude row lies rowSpacing below.
inline constexpr QRect degreesFieldFrame{0, 81, 44, 22};
inline constexpr QRect minutesFieldFrame{48, 81, 44, 22};
inline constexpr QRect secondsFieldFrame{96, 81, 90, 22};
inline constexpr QRect hemisphereFieldFrame{190, 81, 30, 22};
inline constexpr int rowSpacing = 26;

}

class DashcamArea : public QWidget {
public:
    explicit DashcamArea(QWidget *parent = nullptr);

    QAbstractButton *fileTypeNButton() const { return mBtnFileTypeN; }
    QAbstractButton *fileTypeEButton() const { return mBtnFileTypeE; }
    QAbstractButton *fileTypePButton() const { return mBtnFileTypeP; }
    RecordingTableView *recordingTable() const { return mTlvFileList; }
    // The curves' view and the cursor's view above it.
    TDrawView *graphView() const { return mViewDraw; }
    TDrawView *graphCursorView() const { return mViewLine; }
    const GpsDisplayItems &gpsDisplayItems() const { return mGpsItems; }

private:
    QAbstractButton *mBtnFileTypeN;
    QAbstractButton *mBtnFileTypeE;
    QAbstractButton *mBtnFileTypeP;
    RecordingTableView *mTlvFileList;
    TDrawView *mViewDraw;
    TDrawView *mViewLine;
    GpsDisplayItems mGpsItems;
};
