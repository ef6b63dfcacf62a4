#include "DashcamArea.h"

#include "Dashcam/RecordingTableView.h"
#include "Dashcam/TDrawView.h"
#include "MainWindow.h"
#include "Platform/GeoMapView.h"
#include "Platform/ImageLoader.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace DashcamAreaLayout;

template <typename Widget>
Widget *placed(Widget *widget, const QRect &frame)
{
    widget->setGeometry(MainWindowLayout::widgetGeometry(frame, areaFrame.height()));
    return widget;
}

// A button that shows the state the controller gives it: a click asks the
// controller and does not toggle the button itself (the controller may
// refuse the change).
class StateButton : public QPushButton {
public:
    StateButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
    {
        setCheckable(true);
        setStyleSheet(QStringLiteral("QPushButton:checked { background: #3a78c8; color: white; border: 1px solid "
                                     "#2a5a98; border-radius: 3px; }"));
    }

protected:
    void nextCheckState() override {}
};

// An image field showing its image until the GPS display sets another.
QLabel *imageField(QWidget *parent, const QRect &frame, const QString &image)
{
    auto *label = placed(new QLabel(parent), frame);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(loadNamedPixmap(image));
    return label;
}

QLabel *textField(QWidget *parent, const QRect &frame)
{
    auto *label = placed(new QLabel(QStringLiteral("-"), parent), frame);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return label;
}

QRect below(const QRect &frame, int rows)
{
    return frame.translated(0, -rows * rowSpacing);
}

}

DashcamArea::DashcamArea(QWidget *parent) : QWidget(parent)
{
    setGeometry(MainWindowLayout::widgetGeometry(areaFrame, MainWindow::Height));
    mBtnFileTypeN = placed(new StateButton(QStringLiteral("N"), this), fileTypeNButtonFrame);
    mBtnFileTypeE = placed(new StateButton(QStringLiteral("E"), this), fileTypeEButtonFrame);
    mBtnFileTypeP = placed(new StateButton(QStringLiteral("P"), this), fileTypePButtonFrame);
    mTlvFileList = placed(new RecordingTableView(this), fileListFrame);
    mGpsItems.mMpvDriveMap = placed(new GeoMapView(this), driveMapFrame);
    // The cursor view is made second, so it is drawn over the curves.
    mViewDraw = placed(new TDrawView(this), graphFrame);
    mViewLine = placed(new TDrawView(this), graphFrame);
    mGpsItems.mImvGpsSignal = imageField(this, gpsSignalFrame, QStringLiteral("gps_off"));
    const QString zero = QStringLiteral("number_0");
    mGpsItems.mImv100vel = imageField(this, speedDigitFrame, zero);
    mGpsItems.mImv10vel = imageField(this, speedDigitFrame.translated(speedDigitSpacing, 0), zero);
    mGpsItems.mImv1vel = imageField(this, speedDigitFrame.translated(2 * speedDigitSpacing, 0), zero);
    mGpsItems.mTxfLatitude1 = textField(this, degreesFieldFrame);
    mGpsItems.mTxfLatitude2 = textField(this, minutesFieldFrame);
    mGpsItems.mTxfLatitude3 = textField(this, secondsFieldFrame);
    mGpsItems.mTxfLatiHemi = textField(this, hemisphereFieldFrame);
    mGpsItems.mTxfLongitude1 = textField(this, below(degreesFieldFrame, 1));
    mGpsItems.mTxfLongitude2 = textField(this, below(minutesFieldFrame, 1));
    mGpsItems.mTxfLongitude3 = textField(this, below(secondsFieldFrame, 1));
    mGpsItems.mTxfLongHemi = textField(this, below(hemisphereFieldFrame, 1));
}
