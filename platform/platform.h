// The window system operations the program relies on, over Qt.
//
// Everything that depends on the window system (X11 through Qt's xcb
// platform, or the offscreen platform in tests) is decided here; the rest
// of the program calls these and never looks at the platform itself.
#pragma once

#include "designs/units.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <span>

class QWidget;

namespace zentaro::platform {

// ---- Regions ----------------------------------------------------------------
// A window region is a set of pixels in the window's own coordinates, built
// as a union of integer rectangles with exclusive right and bottom edges.

/// The union of `rects`, which may overlap. Empty rectangles add nothing.
QRegion unionOfRects(std::span<const IntRect> rects);

/// The region of rectangles already in banded form (non-overlapping, sorted
/// by top then left, each band's rectangles sharing top and bottom), taken
/// as they are: the cheap way for a union computed beforehand.
QRegion regionFromBandedRects(std::span<const IntRect> bandedRects);

/// Makes `window` (a top-level) visible, and hit by the mouse, only inside
/// the union of `bandedDeviceRects`, and repaints it. The rectangles are in
/// banded form (see regionFromBandedRects) and in device pixels of the client
/// area (logical pixels times the window's device pixel ratio), so at
/// fractional scales the shape is exact to the device pixel rather than
/// rounded from logical pixels. No rectangles leave nothing of the window
/// visible (it does not mean "no region").
void applyRegion(QWidget& window, std::span<const IntRect> bandedDeviceRects);

/// The logical region that covers every device pixel of `bandedDeviceRects`
/// at `devicePixelRatio`: each rectangle widened outwards to whole logical
/// pixels. Equal to the exact union at ratios 1 and 2.
QRegion logicalCover(std::span<const IntRect> bandedDeviceRects, double devicePixelRatio);

/// Removes the region: the whole window shows again, at any size.
void clearRegion(QWidget& window);

/// Whether the compositor shows a shaped window's pixels outside its region
/// (see showsPixelsOutsideTheShape): a window that is given a region there
/// must have a visual with alpha (Qt::WA_TranslucentBackground, set before
/// its native window is made) and paint those pixels transparent. Asked
/// once the application exists.
bool regionNeedsTransparentPixels();

// ---- Moving -------------------------------------------------------------------

/// What became of a request to have the window manager move a window.
enum class SystemMove
{
    /// The window manager was asked: the window follows the pointer until
    /// the button is released.
    Started,
    /// The window system already has the left button up (the press, motion
    /// and release came within a moment): no move was asked for, since the
    /// window manager would carry the window with the released pointer.
    ButtonAlreadyUp,
    /// The window system refuses (no window manager, offscreen): the caller
    /// moves the window itself.
    Refused,
};

/// Hands the move of `window` to the window manager, as a press on its title
/// bar would.
SystemMove startSystemMove(QWidget& window);

/// The client area's rectangle on the screen, in device pixels, as the
/// window system has it now (a round trip on X11).
QRect clientDeviceRect(const QWidget& window);

/// Puts the client area's top-left pixel at `deviceOrigin` (screen device
/// pixels), keeping its size: through the window manager where one manages
/// the window (it keeps the place across later frame changes, as after a
/// drag), by the program itself where none does. Off X11, where logical
/// pixels are the window system's unit, to the nearest logical pixel.
void moveClientTo(QWidget& window, QPoint deviceOrigin);

/// Calls off a move asked for by startSystemMove whose button release the
/// program has seen: the window manager had not taken the pointer yet, and
/// would otherwise move the window until the next click. The window stays
/// (or goes back) where the move began. Does nothing where no move can be
/// going on.
void cancelSystemMove(QWidget& window);

// ---- Showing and ending -----------------------------------------------------------

/// Shows a top-level window modeless, brings it to the front and activates it.
void showAndActivate(QWidget& window);

/// Ends the application at once: every window goes, no window's closing
/// handling runs, and the event loop returns 0.
void quitApplicationNow();

// ---- Desktop shell ----------------------------------------------------------------

/// Asks the desktop to open `text` as a file of the current directory, with
/// its default application. Never goes through a shell command line. Returns
/// whether the desktop accepted the request.
bool openWithShell(const QString& text);

// ---- Resolution ---------------------------------------------------------------------

/// The logical resolution (dots per inch) that twips convert at for `window`
/// (its screen's, or the primary screen's when it has none yet).
double logicalDpi(const QWidget* window);

} // namespace zentaro::platform
