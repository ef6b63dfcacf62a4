#include "MainWindow.h"

#include "DashcamArea.h"
#include "DashcamToolbar.h"
#include "Interface/HoverButton.h"
#include "Interface/MovieWindowTitle.h"
#include "Interface/PanelView.h"
#include "Interface/SeekSlider.h"
#include "Interface/SkinStyle.h"
#include "Interface/TRSlider.h"
#include "Interface/TimeTextField.h"
#include "Interface/WindowLevel.h"
#include "Platform/ImageLoader.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikFunctions.h"
#include "View/ZMovieView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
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

// Moves one of the toolbar's items into its place in the layout.
void place(QWidget *item, QWidget *parent, const QRect &frame)
{
    if (item->parentWidget() != parent) {
        item->setParent(parent);
        item->show();
    }
    item->setGeometry(frame);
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
    setPalette(windowPalette());
    // The content keeps its size; the menu bar adds its height above it.
    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("content"));
    _content->setFixedSize(Width, Height);
    setCentralWidget(_content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    _content->installEventFilter(this);

    _dashcamToolbar = std::make_unique<DashcamToolbar>(_content);
    buildToolbar(_content);
    _movieView = placed(new ZMovieView(_content), movieViewFrame, "movieView");
    _lTimeTextField = timeTextField(_content, lTimeTextFieldFrame, "lTimeTextField");
    _seekSlider = placed(new SeekSlider(8, _content), seekSliderFrame, "seekSlider");
    _seekSlider->setEnabled(false);
    _rTimeTextField = timeTextField(_content, rTimeTextFieldFrame, "rTimeTextField");
    _rTimeTextField->setClickable(true);
    buildTransport(_content);
    buildVolume(_content);
    buildColorPanel(_content);
    QWidget *gpsPanel = panel(_content, gpsPanelFrame, "gpsPanel");
    _dashcamArea = new DashcamArea(_content, gpsPanel);
    place(_dashcamToolbar->mBtnFileList, _dashcamArea, DashcamAreaLayout::fileListButtonFrame);
    place(_dashcamToolbar->mBtnMap, _dashcamArea, DashcamAreaLayout::mapButtonFrame);
    place(_dashcamToolbar->mBtnVelocity, gpsPanel, DashcamAreaLayout::velocityButtonFrame);

    // The window's controls answer the mouse only: the keys go to the movie
    // view, as controls keep no keyboard focus on the original platform.
    for (QWidget *control : findChildren<QWidget *>())
        if (control != _movieView && !_movieView->isAncestorOf(control))
            control->setFocusPolicy(Qt::NoFocus);
    zLog("[MainWindow] awakeFromNib..");
    zLog("movieView frame: %f, %f", double(_movieView->height()), double(_movieView->width()));
    _movieViewMarginPoint = _movieView->pos();
    _movieViewMarginSize = QSize(Width, Height);
    // The window takes its fixed size now: its native window is made with
    // it, and a window manager never manages it at the toolkit's default
    // size (it may keep that one).
    layout()->activate();
    placeOnScreen();
}

void MainWindow::placeOnScreen()
{
    const QScreen *screen = this->screen();
    move(MainWindowFrames::placedFrame(screen ? screen->availableGeometry() : QRect(), size()).topLeft());
    _placedOrigin = pos();
}

void MainWindow::setVisible(bool visible)
{
    // The native window is made at the first show, at the size it keeps
    // (the menu bar added since makes it taller) and at its place: a window
    // resized once made is placed by its inside, which leaves the title bar
    // of a window at the top of the screen above the screen.
    if (visible && !testAttribute(Qt::WA_WState_Created)) {
        layout()->activate();
        if (pos() == _placedOrigin)
            placeOnScreen();
    }
    QMainWindow::setVisible(visible);
}

void MainWindow::buildToolbar(QWidget *content)
{
    const DashcamToolbar &toolbar = *_dashcamToolbar;
    place(toolbar.mBtnFileOpen, content, fileOpenButtonFrame);
    SkinStyle::apply(toolbar.mBtnFileOpen, QString());
    toolbar.mBtnFileOpen->setIcon(loadNamedPixmap(QStringLiteral("folder_icon")));
    toolbar.mBtnFileOpen->setText(QStringLiteral("..."));
    place(toolbar.mBtn1Ch, content, oneChannelButtonFrame);
    place(toolbar.mBtn2Ch, content, twoChannelButtonFrame);
    place(toolbar.mBtnVertical, content, verticalButtonFrame);
    place(toolbar.mBtnHorizontal, content, horizontalButtonFrame);
    QRect frame = zoomButtonFrame;
    for (QAbstractButton *tool : {toolbar.mBtnZoom, toolbar.mBtnCapture, toolbar.mBtnPrint, toolbar.mBtnSetup,
                                  toolbar.mBtnViewer, toolbar.mBtnFullScreen}) {
        place(tool, content, frame);
        frame.translate(toolButtonSpacing, 0);
    }
}

void MainWindow::buildTransport(QWidget *content)
{
    // The window's own seek and play buttons stand between the toolbar's
    // previous, stop and next buttons.
    const DashcamToolbar &toolbar = *_dashcamToolbar;
    const struct {
        QAbstractButton *item;
        const char *name;
        const char *image;
        int width;
    } buttons[] = {{toolbar.mBtnPlayPre, nullptr, nullptr, 40},
                   {nullptr, "mBtnBack5Sec", "back_5sec_btn", 40},
                   {nullptr, "mBtnPlay", "play_btn", 52},
                   {toolbar.mBtnStop, nullptr, nullptr, 40},
                   {nullptr, "mBtnForward5Sec", "forward_5sec_btn", 40},
                   {toolbar.mBtnPlayNext, nullptr, nullptr, 40}};
    int total = -transportSpacing;
    for (const auto &button : buttons)
        total += button.width + transportSpacing;
    int x = movieViewFrame.center().x() + 1 - total / 2;
    for (const auto &button : buttons) {
        const QRect frame(x, transportTop, button.width, transportHeight);
        if (button.item)
            place(button.item, content, frame);
        else
            imageButton(content, frame, button.name, QLatin1String(button.image));
        x += button.width + transportSpacing;
    }
    playButton()->setText(ZLocalized("Play"));
    prevSeekButton()->setEnabled(false);
    nextSeekButton()->setEnabled(false);
}

void MainWindow::buildVolume(QWidget *content)
{
    auto *muteButton = placed(new QPushButton(content), muteButtonFrame, "muteButton");
    muteButton->setFlat(true);
    muteButton->setIconSize(muteButtonFrame.size());
    muteButton->setToolTip(ZLocalized("Mute"));
    _muteButton = muteButton;
    _volumeSlider = placed(new TRSlider(content), volumeSliderFrame, "volumeSlider");
    _volumeSlider->setOrientation(Qt::Horizontal);
    _volumeSlider->loadDashcamImages();
    place(_dashcamToolbar->mBtnVolume, content, volumeButtonFrame);
}

void MainWindow::buildColorPanel(QWidget *content)
{
    QWidget *box = panel(content, colorPanelFrame, "colorPanel");
    const DashcamToolbar &toolbar = *_dashcamToolbar;
    const struct {
        TRSlider *slider;
        const char *icon;
    } sliders[] = {{toolbar.mSldBrightness, "brightness_icon"},
                   {toolbar.mSldContrast, "contrast_icon"},
                   {toolbar.mSldChroma, "saturation_icon"}};
    // Icon and slider side by side, the reset button at the end of the row.
    for (int column = 0; column < 3; ++column) {
        const int left = 14 + column * 236;
        auto *icon = new QLabel(box);
        icon->setGeometry(left, 18, 20, 20);
        icon->setPixmap(loadNamedPixmap(QLatin1String(sliders[column].icon)));
        place(sliders[column].slider, box, QRect(left + 28, 16, 190, 24));
        sliders[column].slider->setProperty("tag", column);
    }
    place(toolbar.mBtnColorReset, box, QRect(712, 14, 32, 28));
    toolbar.mBtnColorReset->setProperty("tag", 4);
}

void MainWindow::takeBackMovieView()
{
    if (_movieView->parentWidget() != _content)
        _movieView->setParent(_content);
    _movieView->setGeometry(movieViewFrame);
    _movieView->show();
    _movieView->setFocus();
}

QLabel *MainWindow::lTimeTextField() const
{
    return _lTimeTextField;
}

TimeTextField *MainWindow::rTimeTextField() const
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

void MainWindow::setMovieURL(const QUrl &url)
{
    setWindowMovieURL(this, url);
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
    using WindowLevel::Stacking;
    WindowLevel::setStacking(this, _level == Level::Utility   ? Stacking::Above
                                   : _level == Level::Desktop ? Stacking::Below
                                                              : Stacking::Normal);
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
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QRect frame = MainWindowFrames::frameRectForMovieSize(0, area, frameGeometry(), frameGeometry().size());
    // A frame taller than the area keeps its title bar on the screen.
    if (screen && frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

void MainWindow::zoom()
{
    if (!_movieView->movie())
        return;
    _seekSlider->hideMouseTimeToolTip();
    // The subtitles are hidden while the window moves.
    const bool subtitleVisible = _movieView->subtitleVisible();
    _movieView->setSubtitleVisible(false);
    QRect target = frameRectForScreen();
    if (isZoomed()) {
        target = _zoomRestoreRect;
    } else {
        _zoomRestoreRect = frameGeometry();
    }
    moveAnimated(target.topLeft(), [this, subtitleVisible] { _movieView->setSubtitleVisible(subtitleVisible); });
}

bool MainWindow::isZoomed() const
{
    // The frame at the centred place; a window manager that puts the frame
    // where the inside was asked to be leaves it off by the frame's margins.
    const QPoint offset = frameGeometry().topLeft() - frameRectForScreen().topLeft();
    const QPoint margins = geometry().topLeft() - frameGeometry().topLeft();
    return offset.x() >= 0 && offset.x() <= margins.x() && offset.y() >= 0 && offset.y() <= margins.y();
}

void MainWindow::moveAnimated(const QPoint &origin, const std::function<void()> &moved)
{
    if (pos() == origin) {
        if (moved)
            moved();
        return;
    }
    auto *animation = new QPropertyAnimation(this, "pos", this);
    animation->setDuration(200);
    animation->setEndValue(origin);
    if (moved)
        connect(animation, &QAbstractAnimation::finished, this, moved);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainWindow::changeEvent(QEvent *event)
{
    // The window manager's maximise is the zoom: the window keeps its size
    // and moves between the middle of the screen and where it was.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        QMetaObject::invokeMethod(this, &MainWindow::zoom, Qt::QueuedConnection);
    }
    QMainWindow::changeEvent(event);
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
    // Space and Escape that another control passed on reach the movie view;
    // so do Return and Enter while the view plays on the desktop, whose
    // window never takes the keys.
    const bool movieViewAway = _movieView->window() != this;
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape ||
        (movieViewAway && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))) {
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
