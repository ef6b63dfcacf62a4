#pragma once
// The playlist window's panel: the HUD look, dragged by its background (and
// below the table's rows), never above the top of its screen. Shown as a
// sheet it stays where its window puts it. Its frame is remembered in the
// settings ("PlaylistPanel") and restored on a screen.
#include "Interface/WindowDrag.h"

#include <QRect>
#include <QWidget>

#include <optional>

class UserDefaults;

class PlaylistPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlaylistPanel(UserDefaults &defaults, QWidget *parent = nullptr);

    bool isSheet() const { return _isSheet; }
    // Shown as a sheet, the panel draws no title strip; the layout of its
    // contents begins below the strip when there is one.
    void setSheet(bool sheet);

    // The frame in the settings, kept on one of the screens; none when none
    // is saved (or the saved value is no frame).
    std::optional<QRect> savedFrame() const;
    void saveFrame();
    void restoreFrame();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    UserDefaults &_defaults;
    bool _isSheet = false;
    WindowDrag _drag;
};
