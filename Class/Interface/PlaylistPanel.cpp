/*
 * Moves the playlist panel by mouse and keeps its frame in the settings. As a floating window, a
 * left press arms the drag, moves reposition the panel, and the release or a later hide saves the
 * frame; as a sheet, all of these steps are skipped. restoreFrame() goes the other way, through
 * savedFrame(), which checks the stored value and fits it to the present screens.
 */
#include "Interface/PlaylistPanel.h"

#include "Interface/HUDWindow.h"
#include "Interface/SavedWindowFrame.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

}

PlaylistPanel::PlaylistPanel(UserDefaults &defaults, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), _defaults(defaults)
{
    initHUDWindow(this, HUDLook::titleStripHeight, HUDDrag::ByWindow);
    setContentsMargins(0, HUDLook::titleStripHeight, 0, 0);
}

void PlaylistPanel::setSheet(bool sheet)
{
    _isSheet = sheet;
    // A sheet has no title strip: its body takes the whole panel.
    const int strip = sheet ? 0 : HUDLook::titleStripHeight;
    // The strip height and the top margin must change together, or the contents would overlap the
    // strip or leave a gap.
    setHUDStripHeight(this, strip);
    setContentsMargins(0, strip, 0, 0);
}

void PlaylistPanel::mousePressEvent(QMouseEvent *event)
{
    if (!_isSheet && event->button() == Qt::LeftButton)
        _drag.press(event->globalPosition().toPoint(), frameGeometry().topLeft());
}

void PlaylistPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (_isSheet)
        return;
    const std::optional<QPoint> origin = _drag.dragged(event->globalPosition().toPoint());
    if (!origin)
        return;
    const QScreen *screen = this->screen();
    move(screen ? keptBelowScreenTop(*origin, screen->geometry()) : *origin);
}

void PlaylistPanel::mouseReleaseEvent(QMouseEvent *)
{
    if (_isSheet)
        return;
    // Asked before release() ends the drag. A click without a drag saves nothing.
    const bool moved = _drag.underWay();
    _drag.release();
    if (moved)
        saveFrame();
}

void PlaylistPanel::hideEvent(QHideEvent *event)
{
    // A sheet's place belongs to its window, not to the panel.
    if (!_isSheet)
        saveFrame();
    QWidget::hideEvent(event);
}

std::optional<QRect> PlaylistPanel::savedFrame() const
{
    const std::optional<QRect> frame = SavedWindowFrame::fromSetting(_defaults.objectForKey(ZKey::PlaylistPanel));
    if (!frame)
        return std::nullopt;
    return SavedWindowFrame::keptOnScreen(*frame, screenAreas());
}

void PlaylistPanel::saveFrame()
{
    // The position is that of the outer frame and the size that of the inside, matching what
    // move() and resize() take in restoreFrame().
    const QVariant value = SavedWindowFrame::toSetting(QRect(frameGeometry().topLeft(), size()));
    // An unchanged frame is not written again, as when a hide follows a drag that already saved
    // it.
    if (_defaults.objectForKey(ZKey::PlaylistPanel) != value)
        _defaults.setObject(value, ZKey::PlaylistPanel);
}

void PlaylistPanel::restoreFrame()
{
    if (const std::optional<QRect> frame = savedFrame()) {
        resize(frame->size());
        move(frame->topLeft());
    }
}
