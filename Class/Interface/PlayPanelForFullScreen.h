/*
 * Adapts a PlayPanel to the FullScreenPlayPanel interface by passing each call straight on. It
 * holds only a reference, so the panel must outlive it. mouseMoved just widens the whole-number
 * point to the QPointF that the panel takes.
 */
#pragma once
// The play panel as the full-screen window and controller see it.
#include "Interface/FullScreenPlayPanel.h"
#include "Interface/PlayPanel.h"

class PlayPanelForFullScreen : public FullScreenPlayPanel {
public:
    explicit PlayPanelForFullScreen(PlayPanel &panel) : _panel(panel) {}
    void showPanel() override { _panel.showPanel(); }
    QRect frameGeometry() const override { return _panel.frameGeometry(); }
    void mouseMoved(const QPoint &point) override { _panel.mouseMoved(QPointF(point)); }
    void autoHidePanel() override { _panel.autoHidePanel(); }
    bool isVisible() const override { return _panel.isVisible(); }
    void orderOut() override { _panel.orderOut(); }
    void setMovieURL(const QUrl &url) override { _panel.setMovieURL(url); }

private:
    PlayPanel &_panel;
};
