#include "MainWindow.h"

#include "DashcamArea.h"
#include "Interface/HoverButton.h"
#include "Interface/PanelView.h"
#include "Interface/SeekSlider.h"
#include "Interface/SkinStyle.h"
#include "Interface/TimeTextField.h"
#include "Interface/TRSlider.h"
#include "Platform/ImageLoader.h"
#include "Platform/Localization.h"
#include "ZMovieView.h"
#include "ZelvikApp.h"
#include "ZelvikFunctions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>

namespace {

using namespace MainWindowLayout;

template <typename Widget>
Widget *placed(Widget *widget, const QRect &frame, const char *name)
{
    widget->setGeometry(frame);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

HoverButton *imageButton(QWidget *parent, const QRect &frame, const char *name, const QString &image)
{
    auto *button = placed(new HoverButton(parent), frame, name);
    button->setImageName(image);
    return button;
}

HoverButton *stateButton(QWidget *parent, const QRect &frame, const char *name, const QString &images,
                         bool checked)
{
    auto *button = placed(new HoverButton(parent), frame, name);
    button->setStateImageNames(images + "_on", images + "_off");
    button->setChecked(checked);
    return button;
}

TimeTextField *timeTextField(QWidget *parent, const QRect &frame, const char *name)
{
    return placed(new TimeTextField(ZNoMovieTimeString, parent), frame, name);
}

// A rounded panel a little lighter than the window, behind a group of items.
QWidget *panel(QWidget *parent, const QRect &frame, const char *name)
{
    return placed(new PanelView(parent, QColor(0x25, 0x28, 0x2d), QColor(0x15, 0x17, 0x1a), 6), frame, name);
}

// The window's dark colours; the movie view and the table sit on darker bases.
QPalette windowPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1b, 0x1d, 0x21));
    palette.setColor(QPalette::WindowText, QColor(0xd6, 0xda, 0xe0));
    palette.setColor(QPalette::Base, QColor(0x14, 0x16, 0x19));
    palette.setColor(QPalette::AlternateBase, QColor(0x1c, 0x1f, 0x23));
    palette.setColor(QPalette::Text, QColor(0xdc, 0xe0, 0xe6));
    palette.setColor(QPalette::Button, QColor(0x2d, 0x31, 0x37));
    palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xec, 0xf0));
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0x26, 0x29, 0x2e));
    palette.setColor(QPalette::ToolTipText, QColor(0xe8, 0xec, 0xf0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x75, 0x7d));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x75, 0x7d));
    return palette;
}

}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(ZApp::localizedAppName());
    setFixedSize(Width, Height);
    setPalette(windowPalette());
    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("content"));
    setCentralWidget(_content);
    _content->installEventFilter(this);

    buildToolbar(_content);
    _movieView = placed(new ZMovieView(_content), movieViewFrame, "movieView");
    _lTimeTextField = timeTextField(_content, lTimeTextFieldFrame, "lTimeTextField");
    _seekSlider = placed(new SeekSlider(8, _content), seekSliderFrame, "seekSlider");
    _seekSlider->setEnabled(false);
    _rTimeTextField = timeTextField(_content, rTimeTextFieldFrame, "rTimeTextField");
    buildTransport(_content);
    buildColorPanel(_content);
    _dashcamArea = new DashcamArea(_content, panel(_content, gpsPanelFrame, "gpsPanel"));

    // The window's controls answer the mouse only: the keys go to the movie
    // view, as controls keep no keyboard focus on the original platform.
    for (QWidget *control : findChildren<QWidget *>())
        if (control != _movieView && !_movieView->isAncestorOf(control))
            control->setFocusPolicy(Qt::NoFocus);
    const QScreen *screen = this->screen();
    move(MainWindowFrames::placedFrame(screen ? screen->geometry() : QRect()).topLeft());
}

void MainWindow::buildToolbar(QWidget *content)
{
    _fileOpenButton = placed(new QPushButton(content), fileOpenButtonFrame, "mBtnFileOpen");
    SkinStyle::apply(_fileOpenButton, QString());
    _fileOpenButton->setIcon(loadNamedPixmap(QStringLiteral("folder_icon")));
    _fileOpenButton->setText(QStringLiteral("..."));
    stateButton(content, oneChannelButtonFrame, "mBtn1Ch", QStringLiteral("1ch"), true);
    stateButton(content, twoChannelButtonFrame, "mBtn2Ch", QStringLiteral("2ch"), false);
    stateButton(content, verticalButtonFrame, "mBtnVertical", QStringLiteral("ver_btn"), false);
    stateButton(content, horizontalButtonFrame, "mBtnHorizontal", QStringLiteral("hor_btn"), false);
    const struct {
        const char *name;
        const char *image;
    } tools[] = {{"mBtnZoom", "zoom_btn"},     {"mBtnCapture", "capture_btn"}, {"mBtnPrint", "print_btn"},
                 {"mBtnSetup", "setup_btn"},   {"mBtnViewer", "viewer_btn"},   {"mBtnFullScreen", "full_screen_btn"}};
    QRect frame = zoomButtonFrame;
    for (const auto &tool : tools) {
        imageButton(content, frame, tool.name, QLatin1String(tool.image));
        frame.translate(toolButtonSpacing, 0);
    }
}

void MainWindow::buildTransport(QWidget *content)
{
    const struct {
        const char *name;
        const char *image;
        int width;
    } buttons[] = {{"mBtnPlayPre", "play_pre_btn", 40}, {"mBtnBack5Sec", "back_5sec_btn", 40},
                   {"mBtnPlay", "play_btn", 52},        {"mBtnStop", "stop_btn", 40},
                   {"mBtnForward5Sec", "forward_5sec_btn", 40}, {"mBtnPlayNext", "play_next_btn", 40}};
    int total = -transportSpacing;
    for (const auto &button : buttons)
        total += button.width + transportSpacing;
    int x = movieViewFrame.center().x() + 1 - total / 2;
    for (const auto &button : buttons) {
        imageButton(content, QRect(x, transportTop, button.width, transportHeight), button.name,
                    QLatin1String(button.image));
        x += button.width + transportSpacing;
    }
    playButton()->setText(ZLocalized("Play"));
    imageButton(content, volumeButtonFrame, "mBtnVolume", QStringLiteral("volume_btn"));
}

void MainWindow::buildColorPanel(QWidget *content)
{
    QWidget *box = panel(content, colorPanelFrame, "colorPanel");
    // Hundredths of the brightness (-1 to 1), contrast and saturation (0 to
    // 2), at their neutral values.
    const struct {
        const char *name;
        const char *icon;
        int minimum, maximum, value;
    } sliders[] = {{"mSldBrightness", "brightness_icon", -100, 100, 0},
                   {"mSldContrast", "contrast_icon", 0, 200, 100},
                   {"mSldChroma", "saturation_icon", 0, 200, 100}};
    for (int tag = 0; tag < 3; ++tag) {
        const int top = 26 + tag * 44;
        auto *icon = new QLabel(box);
        icon->setGeometry(16, top, 20, 20);
        icon->setPixmap(loadNamedPixmap(QLatin1String(sliders[tag].icon)));
        auto *slider = placed(new TRSlider(box), QRect(46, top - 2, 262, 24), sliders[tag].name);
        slider->setProperty("tag", tag);
        slider->setRange(sliders[tag].minimum, sliders[tag].maximum);
        slider->setValue(sliders[tag].value);
        slider->loadDashcamImages();
    }
    HoverButton *reset = imageButton(box, QRect(324, 66, 32, 28), "mBtnColorReset", QStringLiteral("reset_btn"));
    reset->setProperty("tag", 4);
}

QLabel *MainWindow::lTimeTextField() const
{
    return _lTimeTextField;
}

QLabel *MainWindow::rTimeTextField() const
{
    return _rTimeTextField;
}

QAbstractButton *MainWindow::playButton() const
{
    return button(QStringLiteral("mBtnPlay"));
}

QAbstractButton *MainWindow::prevSeekButton() const
{
    return button(QStringLiteral("mBtnBack5Sec"));
}

QAbstractButton *MainWindow::nextSeekButton() const
{
    return button(QStringLiteral("mBtnForward5Sec"));
}

HoverButton *MainWindow::button(const QString &objectName) const
{
    return findChild<HoverButton *>(objectName);
}

TRSlider *MainWindow::colorSlider(int tag) const
{
    static const char *const names[] = {"mSldBrightness", "mSldContrast", "mSldChroma"};
    return tag >= 0 && tag < 3 ? findChild<TRSlider *>(QLatin1String(names[tag])) : nullptr;
}

void MainWindow::setMovieURL(const QUrl &url)
{
    if (url.isEmpty()) {
        setWindowFilePath(QString());
        setWindowTitle(ZApp::localizedAppName());
    } else if (url.isLocalFile()) {
        setWindowTitle(QFileInfo(url.toLocalFile()).fileName());
        setWindowFilePath(url.toLocalFile());
    } else {
        setWindowFilePath(QString());
        setWindowTitle(url.toString().section(QLatin1Char('/'), -1));
    }
}

void MainWindow::setAlwaysOnTop(bool onTop)
{
    _alwaysOnTop = onTop;
    setLevel(onTop ? MainWindowFrames::Level::Utility : MainWindowFrames::Level::Normal);
}

void MainWindow::setLevel(MainWindowFrames::Level level)
{
    _level = MainWindowFrames::cappedLevel(level, _desktopBackground);
    applyLevel();
}

void MainWindow::applyLevel()
{
    using MainWindowFrames::Level;
    const Qt::WindowFlags wanted = _level == Level::Utility   ? Qt::WindowStaysOnTopHint
                                   : _level == Level::Desktop ? Qt::WindowStaysOnBottomHint
                                                              : Qt::WindowFlags();
    const Qt::WindowFlags levels = Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint;
    if ((windowFlags() & levels) == wanted)
        return;
    // Changing the flags hides the window; it comes back where it was.
    const bool shown = isVisible();
    const QPoint origin = pos();
    setWindowFlags((windowFlags() & ~levels) | wanted);
    if (shown) {
        move(origin);
        show();
    }
}

void MainWindow::orderFrontRegardless()
{
    if (_alwaysOnTop || _desktopBackground)
        return;
    raise();
}

void MainWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
    setAlwaysOnTop(_alwaysOnTop);
}

QRect MainWindow::frameRectForScreen() const
{
    const QScreen *screen = this->screen();
    return MainWindowFrames::frameRectForMovieSize(0, screen ? screen->availableGeometry() : QRect(),
                                                   frameGeometry());
}

void MainWindow::zoom()
{
    if (!_movieView->movie())
        return;
    _seekSlider->hideMouseTimeToolTip();
    const QRect screenFrame = frameRectForScreen();
    QRect target = screenFrame;
    if (frameGeometry().topLeft() == screenFrame.topLeft()) {
        target = _zoomRestoreRect;
    } else {
        _zoomRestoreRect = frameGeometry();
    }
    auto *animation = new QPropertyAnimation(this, "pos", this);
    animation->setDuration(200);
    animation->setEndValue(target.topLeft());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool MainWindow::eventFilter(QObject *object, QEvent *event)
{
    // A press on the content's background moves the window; its top edge
    // stays below the top of the screen.
    if (object == _content) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                _drag.press(mouse->globalPosition().toPoint(), frameGeometry().topLeft());
            break;
        }
        case QEvent::MouseMove:
            if (const auto origin = _drag.dragged(static_cast<QMouseEvent *>(event)->globalPosition().toPoint())) {
                const QScreen *screen = this->screen();
                move(screen ? keptBelowScreenTop(*origin, screen->geometry()) : *origin);
            }
            break;
        case QEvent::MouseButtonRelease:
            _drag.release();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(object, event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Space and Escape that another control passed on reach the movie view.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
        QCoreApplication::sendEvent(_movieView, event);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    emit closing();
    QMainWindow::closeEvent(event);
}
