#include "MainWindow.h"

#include "DashcamArea.h"
#include "Interface/SeekSlider.h"
#include "Interface/TRSlider.h"
#include "Platform/Localization.h"
#include "ZMovieView.h"
#include "ZelvikApp.h"
#include "ZelvikFunctions.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QPushButton>

namespace MainWindowLayout {

QRect widgetGeometry(const QRect &frame, int contentHeight)
{
    return {frame.x(), contentHeight - frame.y() - frame.height(), frame.width(), frame.height()};
}

}

namespace {

template <typename Widget>
Widget *placed(Widget *widget, const QRect &frame)
{
    widget->setGeometry(MainWindowLayout::widgetGeometry(frame, MainWindow::Height));
    return widget;
}

QLabel *timeTextField(QWidget *parent, const QRect &frame)
{
    auto *field = placed(new QLabel(ZNoMovieTimeString, parent), frame);
    field->setAlignment(Qt::AlignCenter);
    return field;
}

}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(ZApp::localizedAppName());
    // The content keeps its size; the menu bar adds its height above it.
    auto *content = new QWidget(this);
    content->setFixedSize(Width, Height);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    using namespace MainWindowLayout;
    _movieView = placed(new ZMovieView(content), movieViewFrame);
    _lTimeTextField = timeTextField(content, lTimeTextFieldFrame);
    _seekSlider = placed(new SeekSlider(8, content), seekSliderFrame);
    _seekSlider->setEnabled(false);
    _rTimeTextField = timeTextField(content, rTimeTextFieldFrame);
    _prevSeekButton = placed(new QPushButton(QStringLiteral("<<"), content), prevSeekButtonFrame);
    _playButton = placed(new QPushButton(ZLocalized("Play"), content), playButtonFrame);
    _nextSeekButton = placed(new QPushButton(QStringLiteral(">>"), content), nextSeekButtonFrame);
    _prevSeekButton->setEnabled(false);
    _nextSeekButton->setEnabled(false);
    auto *muteButton = placed(new QPushButton(content), muteButtonFrame);
    muteButton->setFlat(true);
    _muteButton = muteButton;
    _muteButton->setIconSize(muteButtonFrame.size());
    _muteButton->setToolTip(ZLocalized("Mute"));
    _volumeSlider = placed(new TRSlider(content), volumeSliderFrame);
    _volumeSlider->setOrientation(Qt::Horizontal);
    _volumeSlider->loadDashcamImages();
    _volumeSlider->setFocusPolicy(Qt::NoFocus);
    _dashcamArea = new DashcamArea(content);
    _dashcamToolbar = std::make_unique<DashcamToolbar>(content);
    // The window's controls answer the mouse only: the keys go to the movie
    // view, as controls keep no keyboard focus on the original platform.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->setFocusPolicy(Qt::NoFocus);
    _seekSlider->setFocusPolicy(Qt::NoFocus);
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
