// The kind buttons of the application controller (normal, event, parking):
// connected, and their filter toggled when clicked.
#include "AppController.h"

#include "Dashcam/DashcamAlert.h"
#include "Dashcam/DashcamText.h"
#include "MainWindow.h"
#include "Platform/SystemLog.h"

#include <QAbstractButton>

// Connects the three kind buttons and passes each click on as a recording kind to the session,
// which decides whether the filter changes. A refusal brings up an alert, a change redraws the
// controls. The three buttons must not be null, and a second call with the same ones would connect
// their clicks twice.
void AppController::setKindButtons(QAbstractButton *normal, QAbstractButton *event, QAbstractButton *parking)
{
    mBtnFileTypeN = normal;
    mBtnFileTypeE = event;
    mBtnFileTypeP = parking;
    // They show their state images instead of their titles.
    for (QAbstractButton *button : {normal, event, parking}) {
        button->setText(QString());
        // Leaves 2 pixels free on each side: a button of 40 by 24 gets an icon of 36 by 20. The
        // size is read once, so the button must already have its final one.
        button->setIconSize(button->size() - QSize(4, 4));
    }
    connect(mBtnFileTypeN, &QAbstractButton::clicked, this, &AppController::touchBtnFileTypeN);
    connect(mBtnFileTypeE, &QAbstractButton::clicked, this, &AppController::touchBtnFileTypeE);
    connect(mBtnFileTypeP, &QAbstractButton::clicked, this, &AppController::touchBtnFileTypeP);
}

void AppController::touchBtnFileTypeN()
{
    touchBtnFileType(RecordingKind::Normal);
}

void AppController::touchBtnFileTypeE()
{
    touchBtnFileType(RecordingKind::Event);
}

void AppController::touchBtnFileTypeP()
{
    touchBtnFileType(RecordingKind::Parking);
}

void AppController::touchBtnFileType(const QString &kind)
{
    const PlaylistItemPtr current = mDisplayPlaylist->currentItem();
    // Having no current item is passed on as nullopt, which stays distinct from an item whose file
    // name is empty.
    const std::optional<QString> currentName =
        current ? std::optional(current->movieURL().fileName()) : std::nullopt;
    switch (mDashcam.touchBtnFileType(kind, _playlist->count() == 0, mDashcam.isRunning(), currentName)) {
    case KindFilterChange::Unchanged:
        break;
    case KindFilterChange::Refused:
        showDashcamAlertSheet(_mainWindow, dashcamText(QStringLiteral("msg_currently_playing_video_file")),
                              [kind] { zLog("File Type %s..", qUtf8Printable(kind)); });
        break;
    case KindFilterChange::Toggled:
        refreshUIItem();
        break;
    }
}
