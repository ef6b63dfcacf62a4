#pragma once
// The dark translucent "HUD" look of the floating panels: a rounded
// translucent body with a lighter title strip painted behind the window's
// controls, the window moved by dragging its background, and the controls of
// the standard classes restyled (text light, buttons, pop-ups, sliders and
// segmented controls skinned with the "HUD" images). Controls of the
// application's own classes keep their look.
#include <QColor>
#include <QPainterPath>
#include <QSize>
#include <QTableView>

class QPainter;
class QWidget;

namespace HUDLook {

inline constexpr int titleStripHeight = 19;
inline constexpr qreal cornerRadius = 6;
inline const QColor background = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.8f);
inline const QColor strip = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.85f);
inline const QColor outline = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.75f);
inline const QColor text = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.75f);
inline const QColor buttonTitle = QColor::fromRgbF(1, 1, 1, 0.75f);
inline const QColor selectedTitle = QColor::fromRgbF(1, 1, 1, 0.75f);
inline const QColor tableBackground = QColor::fromRgbF(0.05f, 0.05f, 0.05f, 0.75f);
inline const QColor hudTableBackground = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.85f);

// The outlines of the body (square top, rounded bottom) and of the strip
// (rounded top) of a window of that size; no strip when stripHeight is 0.
QPainterPath bodyPath(const QSize &size, int stripHeight);
QPainterPath stripPath(const QSize &size, int stripHeight);
void paintBackground(QPainter &painter, const QSize &size, int stripHeight);

}

// Gives a top-level window the HUD look: translucent, background painted on
// every paint (so it follows resizing), moved by its background. The window
// draws its own title strip unless stripHeight is 0 (a sheet, or a window
// whose frame has a close button).
// A window that moves itself by its own rules (the playlist panel) passes
// HUDDrag::ByWindow: the look then leaves its mouse events alone.
enum class HUDDrag { ByBackground, ByWindow };
void initHUDWindow(QWidget *window, int stripHeight = HUDLook::titleStripHeight,
                   HUDDrag drag = HUDDrag::ByBackground);

// The height of the title strip a HUD window draws: 0 while it is shown as
// a sheet, whose body then fills the whole window.
void setHUDStripHeight(QWidget *window, int stripHeight);

// Restyles a view and its descendants (the pages of a tab widget included).
void initHUDSubviews(QWidget *view);

// Fades a shown window's opacity in (to 1) or out (to 0) over that many
// seconds, returning when the fade is over. Meanwhile the event loop runs for
// painting and timers, but user input waits until the fade has ended.
void fadeWindow(QWidget *window, bool in, double seconds);

// The HUD panels' table: its own background and selection colours; a press
// below the last row clears the selection and goes, with the drag it starts,
// to the window (which moves by it).
class HUDTableView : public QTableView {
    Q_OBJECT
public:
    explicit HUDTableView(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void passToWindow(QMouseEvent *event);

    bool _passingToWindow = false;
};
