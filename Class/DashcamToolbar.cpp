#include "DashcamToolbar.h"

#include "Interface/TRSlider.h"
#include "MainWindow.h"
#include "Platform/ImageLoader.h"
#include "Platform/Localization.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace DashcamToolbarLayout;

template <typename Widget>
Widget *placed(Widget *widget, const QRect &frame, const char *name)
{
    widget->setGeometry(MainWindowLayout::widgetGeometry(frame, MainWindow::Height));
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QAbstractButton *imageButton(QWidget *content, const QRect &frame, const char *name, const QString &image)
{
    auto *button = placed(new QPushButton(content), frame, name);
    button->setFlat(true);
    button->setIconSize(frame.size() - QSize(4, 4));
    setButtonImage(button, image);
    return button;
}

QRect topRowFrame(int index)
{
    return buttonSize.translated(8 + index * buttonSpacing, topRowY);
}

QRect transportFrame(int x)
{
    return buttonSize.translated(x, transportRowY).adjusted(0, 0, 0, -2);
}

TRSlider *colorSlider(QWidget *content, int index, const char *name, const char *title)
{
    auto *label = placed(new QLabel(ZLocalized(title), content), colorLabelFrame.translated(index * colorSliderSpacing, 0),
                         "");
    label->setAlignment(Qt::AlignCenter);
    auto *slider = placed(new TRSlider(content), colorSliderFrame.translated(index * colorSliderSpacing, 0), name);
    slider->setOrientation(Qt::Horizontal);
    slider->loadDashcamImages();
    return slider;
}

}

DashcamToolbar::DashcamToolbar(QWidget *content)
    : mBtn1Ch(imageButton(content, topRowFrame(0), "mBtn1Ch", QStringLiteral("1ch_on"))),
      mBtn2Ch(imageButton(content, topRowFrame(1), "mBtn2Ch", QStringLiteral("2ch_off"))),
      mBtnFileList(imageButton(content, topRowFrame(2), "mBtnFileList", QStringLiteral("file_on"))),
      mBtnMap(imageButton(content, topRowFrame(3), "mBtnMap", QStringLiteral("map_off"))),
      mBtnVelocity(imageButton(content, topRowFrame(4), "mBtnVelocity", QStringLiteral("km_h"))),
      mBtnVertical(imageButton(content, topRowFrame(5), "mBtnVertical", QStringLiteral("ver_btn_off"))),
      mBtnHorizontal(imageButton(content, topRowFrame(6), "mBtnHorizontal", QStringLiteral("hor_btn_off"))),
      mBtnViewer(imageButton(content, topRowFrame(7), "mBtnViewer", QStringLiteral("viewer_btn"))),
      mBtnSetup(imageButton(content, topRowFrame(8), "mBtnSetup", QStringLiteral("setup_btn"))),
      mBtnPrint(imageButton(content, topRowFrame(9), "mBtnPrint", QStringLiteral("print_btn"))),
      mBtnCapture(imageButton(content, topRowFrame(10), "mBtnCapture", QStringLiteral("capture_btn"))),
      mBtnZoom(imageButton(content, topRowFrame(11), "mBtnZoom", QStringLiteral("zoom_btn"))),
      mBtnFileOpen(placed(new QPushButton(content), fileOpenButtonFrame, "mBtnFileOpen")),
      mBtnPlayPre(imageButton(content, transportFrame(249), "mBtnPlayPre", QStringLiteral("play_pre_btn"))),
      mBtnStop(imageButton(content, transportFrame(477), "mBtnStop", QStringLiteral("stop_btn"))),
      mBtnPlayNext(imageButton(content, transportFrame(529), "mBtnPlayNext", QStringLiteral("play_next_btn"))),
      mBtnFullScreen(imageButton(content, transportFrame(714), "mBtnFullScreen", QStringLiteral("full_screen_btn"))),
      mBtnVolume(imageButton(content, transportFrame(662), "mBtnVolume", QStringLiteral("volume_btn"))),
      mBtnColorReset(imageButton(content, buttonSize.translated(8 + 3 * colorSliderSpacing, 66).adjusted(0, 0, 0, -8),
                                 "mBtnColorReset", QStringLiteral("reset_btn"))),
      mSldBrightness(colorSlider(content, 0, "mSldBrightness", "Brightness")),
      mSldContrast(colorSlider(content, 1, "mSldContrast", "Contrast")),
      mSldChroma(colorSlider(content, 2, "mSldChroma", "Saturation"))
{
}

void setButtonImage(QAbstractButton *button, const QString &name)
{
    button->setIcon(QIcon(loadNamedPixmap(name, button->iconSize())));
    button->setProperty("imageName", name);
}
