/*
 * Creates the dashcam buttons and sliders as children of one content widget and keeps plain
 * pointers to them; the content widget owns them. Nothing is placed or connected here. Images go
 * through setButtonImage both at construction and later, so the name stored on an image button
 * matches the image last set.
 */
#include "DashcamToolbar.h"

#include "Interface/HoverButton.h"
#include "Interface/TRSlider.h"
#include "Platform/ImageLoader.h"
#include "Platform/Localization.h"

#include <QPushButton>

namespace {

// Keeps the widget's own type, so the result can go straight into a typed variable or member.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QAbstractButton *imageButton(QWidget *content, const char *name, const QString &image)
{
    auto *button = named(new HoverButton(content), name);
    // Using the shared setter gives the button its "imageName" property from the start.
    setButtonImage(button, image);
    return button;
}

TRSlider *colorSlider(QWidget *content, const char *name, const char *title)
{
    auto *slider = named(new TRSlider(content), name);
    slider->setOrientation(Qt::Horizontal);
    // The slider shows no title, so the localized one is given to assistive tools.
    slider->setAccessibleName(ZLocalized(title));
    slider->loadDashcamImages();
    return slider;
}

}

// The starting images show one camera and the file list as on, and two cameras, the map and both
// flips as off; no checked state is set along with them. The file-open button is a plain push
// button and gets no image here.
DashcamToolbar::DashcamToolbar(QWidget *content)
    : mBtn1Ch(imageButton(content, "mBtn1Ch", QStringLiteral("1ch_on"))),
      mBtn2Ch(imageButton(content, "mBtn2Ch", QStringLiteral("2ch_off"))),
      mBtnFileList(imageButton(content, "mBtnFileList", QStringLiteral("file_on"))),
      mBtnMap(imageButton(content, "mBtnMap", QStringLiteral("map_off"))),
      mBtnVelocity(imageButton(content, "mBtnVelocity", QStringLiteral("km_h"))),
      mBtnVertical(imageButton(content, "mBtnVertical", QStringLiteral("ver_btn_off"))),
      mBtnHorizontal(imageButton(content, "mBtnHorizontal", QStringLiteral("hor_btn_off"))),
      mBtnViewer(imageButton(content, "mBtnViewer", QStringLiteral("viewer_btn"))),
      mBtnSetup(imageButton(content, "mBtnSetup", QStringLiteral("setup_btn"))),
      mBtnPrint(imageButton(content, "mBtnPrint", QStringLiteral("print_btn"))),
      mBtnCapture(imageButton(content, "mBtnCapture", QStringLiteral("capture_btn"))),
      mBtnZoom(imageButton(content, "mBtnZoom", QStringLiteral("zoom_btn"))),
      mBtnFileOpen(named(new QPushButton(content), "mBtnFileOpen")),
      mBtnPlayPre(imageButton(content, "mBtnPlayPre", QStringLiteral("play_pre_btn"))),
      mBtnStop(imageButton(content, "mBtnStop", QStringLiteral("stop_btn"))),
      mBtnPlayNext(imageButton(content, "mBtnPlayNext", QStringLiteral("play_next_btn"))),
      mBtnFullScreen(imageButton(content, "mBtnFullScreen", QStringLiteral("full_screen_btn"))),
      mBtnVolume(imageButton(content, "mBtnVolume", QStringLiteral("volume_btn"))),
      mBtnColorReset(imageButton(content, "mBtnColorReset", QStringLiteral("reset_btn"))),
      mSldBrightness(colorSlider(content, "mSldBrightness", "Brightness")),
      mSldContrast(colorSlider(content, "mSldContrast", "Contrast")),
      mSldChroma(colorSlider(content, "mSldChroma", "Saturation"))
{
}

// Takes either kind of button, which must not be null: a HoverButton loads the image by name
// itself, while another button gets an icon made at its current icon size.
void setButtonImage(QAbstractButton *button, const QString &name)
{
    if (auto *imageButton = qobject_cast<HoverButton *>(button))
        imageButton->setImageName(name);
    else
        button->setIcon(QIcon(loadNamedPixmap(name, button->iconSize())));
    button->setProperty("imageName", name);
}
