// Keeps a top-level window on the monitors: when a monitor goes away or the
// screen shrinks (a VNC server follows its viewer's window), a window that
// no longer lies on any monitor comes back whole onto the nearest one.
#pragma once

#include <QObject>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <optional>
#include <span>

class QScreen;
class QWidget;

namespace zentaro::platform {

/// Where `window` (a rectangle on the screen) goes once the monitors
/// covering `before` have become `after`, or nullopt where it stays:
///  - a window wholly on the monitors stays;
///  - one that was partly off them before (the user put it so) and still
///    shows on one stays;
///  - any other comes whole onto the nearest monitor (the one it overlaps
///    most, else the closest), moved no further than that takes, its
///    top-left corner first where it is larger than the monitor.
/// No monitors at all leave every window where it is.
std::optional<QRect> placeAfterMonitorChange(QRect window, const QRegion& before,
                                             std::span<const QRect> after);

/// A child of the window it keeps (so it goes with it). Follows the screens
/// Qt reports (X11: RandR's monitors, or its outputs) and, once they have
/// changed, moves the window as placeAfterMonitorChange says, through the
/// same move as the arrow keys: the window manager's where one manages the
/// window, the program's own where it shows the window outside any.
class ScreenWatch : public QObject
{
    Q_OBJECT

public:
    explicit ScreenWatch(QWidget& window);

private:
    void follow(QScreen* screen);
    /// Looks at the monitors once the changes Qt reports together are in.
    void changed();
    void placeWindow();

    QWidget& window_;
    // The monitors' union as last seen (logical pixels).
    QRegion monitors_;
    QTimer settle_;
};

} // namespace zentaro::platform
