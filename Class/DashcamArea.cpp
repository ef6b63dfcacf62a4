/*
 * Builds the dashcam widgets in the constructor and then only hands them out. The column's items
 * are children of this widget, while the GPS items are children of the panel passed in, so the two
 * groups belong to different parents. Small helpers set the frame, object name and starting look
 * of each item, and the frames come from the layout constants in the header. The order of creation
 * matters, because later siblings lie above earlier ones.
 */
#include "DashcamArea.h"

#include "Dashcam/MapTileSource.h"
#include "Dashcam/RecordingTableView.h"
#include "Dashcam/TDrawView.h"
#include "Interface/HoverButton.h"
#include "Interface/PanelView.h"
#include "MainWindow.h"
#include "Platform/GeoMapView.h"
#include "Platform/ImageLoader.h"

#include <QLabel>

namespace {

using namespace DashcamAreaLayout;

// Returns the widget with its own type, so that one expression can create, place, name and store
// it.
template <typename Widget>
Widget *placed(Widget *widget, const QRect &frame, const char *name)
{
    widget->setGeometry(frame);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A button that shows the on or off image of the state the controller gives
// it: a click asks the controller, which may refuse the change.
HoverButton *stateButton(QWidget *parent, const QRect &frame, const char *name, const QString &images,
                         bool checked)
{
    auto *button = placed(new HoverButton(parent), frame, name);
    // The base name gets a suffix for each state: "type_n" becomes "type_n_on" and "type_n_off".
    button->setStateImageNames(images + "_on", images + "_off");
    button->setChecked(checked);
    return button;
}

// An image field showing its image until the GPS display sets another.
QLabel *imageField(QWidget *parent, const QRect &frame, const QString &image, const char *name)
{
    auto *label = placed(new QLabel(parent), frame, name);
    // The image is stretched to the label's frame, whatever its own size is.
    label->setScaledContents(true);
    label->setPixmap(loadNamedPixmap(image));
    return label;
}

QLabel *textField(QWidget *parent, const QRect &frame, const char *name)
{
    auto *label = placed(new QLabel(QStringLiteral("-"), parent), frame, name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not fill itself with the Window colour set below.
    label->setAutoFillBackground(true);
    // Changes a copy of the palette and sets it back, so the other colours stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0x15, 0x17, 0x1a));
    label->setPalette(palette);
    return label;
}

QRect below(const QRect &frame, int rows)
{
    // One row down moves the degrees field from y 20 to y 58; x and the size stay.
    return frame.translated(0, rows * rowSpacing);
}

}

DashcamArea::DashcamArea(QWidget *parent, QWidget *gpsPanel) : QWidget(parent)
{
    setGeometry(MainWindowLayout::dashcamColumnFrame);
    mBtnFileTypeN = stateButton(this, fileTypeNButtonFrame, "mBtnFileTypeN", QStringLiteral("type_n"), true);
    mBtnFileTypeE = stateButton(this, fileTypeEButtonFrame, "mBtnFileTypeE", QStringLiteral("type_e"), true);
    mBtnFileTypeP = stateButton(this, fileTypePButtonFrame, "mBtnFileTypeP", QStringLiteral("type_p"), true);
    mTlvFileList = placed(new RecordingTableView(this), fileAreaFrame, "mViewFileArea");
    mGpsItems.mMpvDriveMap = placed(new GeoMapView(this), fileAreaFrame, "mViewMapArea");
    mGpsItems.mMpvDriveMap->setTileSource(mapTileSourceFromSettings);
    // The map has the same frame as the table and was made after it, so it would cover the table
    // if it were not hidden at the start.
    mGpsItems.mMpvDriveMap->hide();
    // Made before the two graph views so that it lies beneath them. No pointer is kept, as the
    // parent widget owns it.
    placed(new PanelView(this, QColor(0x10, 0x12, 0x14), QColor(0x2a, 0x2e, 0x33), 0), graphFrame, "graphBackground");
    // The cursor view is made second, so it is drawn over the curves.
    mViewDraw = placed(new TDrawView(this), graphFrame, "mViewDraw");
    mViewLine = placed(new TDrawView(this), graphFrame, "mViewLine");

    // From here on the parent is gpsPanel, so the pointers in mGpsItems are valid only as long as
    // that panel lives.
    mGpsItems.mImvGpsSignal = imageField(gpsPanel, gpsSignalFrame, QStringLiteral("gps_off"), "mImvGpsSignal");
    const QString zero = QStringLiteral("number_0");
    mGpsItems.mImv100vel = imageField(gpsPanel, speedDigitFrame, zero, "mImv100vel");
    // The digits step by 32 pixels: hundreds at x 84, tens at 116, ones at 148.
    mGpsItems.mImv10vel = imageField(gpsPanel, speedDigitFrame.translated(speedDigitSpacing, 0), zero, "mImv10vel");
    mGpsItems.mImv1vel = imageField(gpsPanel, speedDigitFrame.translated(2 * speedDigitSpacing, 0), zero, "mImv1vel");
    mGpsItems.mTxfLatitude1 = textField(gpsPanel, degreesFieldFrame, "mTxfLatitude1");
    mGpsItems.mTxfLatitude2 = textField(gpsPanel, minutesFieldFrame, "mTxfLatitude2");
    mGpsItems.mTxfLatitude3 = textField(gpsPanel, secondsFieldFrame, "mTxfLatitude3");
    mGpsItems.mTxfLatiHemi = textField(gpsPanel, hemisphereFieldFrame, "mTxfLatiHemi");
    mGpsItems.mTxfLongitude1 = textField(gpsPanel, below(degreesFieldFrame, 1), "mTxfLongitude1");
    mGpsItems.mTxfLongitude2 = textField(gpsPanel, below(minutesFieldFrame, 1), "mTxfLongitude2");
    mGpsItems.mTxfLongitude3 = textField(gpsPanel, below(secondsFieldFrame, 1), "mTxfLongitude3");
    mGpsItems.mTxfLongHemi = textField(gpsPanel, below(hemisphereFieldFrame, 1), "mTxfLongHemi");
}

QAbstractButton *DashcamArea::fileTypeNButton() const
{
    // The header only forward-declares HoverButton, so the conversion to its base class has to be
    // done here, where the full type is known.
    return mBtnFileTypeN;
}

QAbstractButton *DashcamArea::fileTypeEButton() const
{
    return mBtnFileTypeE;
}

QAbstractButton *DashcamArea::fileTypePButton() const
{
    return mBtnFileTypeP;
}
