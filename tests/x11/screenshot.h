// Pixels of the screen as the X server holds them, for tests only.
#pragma once

#include "x_connection.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

namespace zentaro::x11test {

/// The root window's pixels in `area` (root coordinates), as RGB32; a null
/// image when the area is not on the screen.
QImage grabScreen(XConnection& x, const QRect& area);

/// The colour of one screen pixel, invalid when it is off the screen.
QColor screenPixel(XConnection& x, QPoint rootPos);

/// Whether the root window holds no picture of the screen: XWayland is
/// rootless, and the compositor shows the windows itself.
bool rootHoldsNoPicture(XConnection& x);

/// `window`'s own pixel (its content, whatever covers it) at the screen
/// pixel `rootPos`; invalid when it has none there.
QColor windowPixel(XConnection& x, XId window, QPoint rootPos);

/// Whether the screen shows `window`'s own pixel at `rootPos`: with no
/// compositing manager the X server draws the window itself, and on XWayland
/// the root tells nothing, so this holds at once; with one, only once it has
/// drawn a frame with the window's content there. A compositor that has not (Mutter) may still
/// match input at that pixel to what it drew last, and throws a click it matches to no window away.
bool compositorShowsWindowAt(XConnection& x, XId window, QPoint rootPos);

/// Makes a compositing manager draw the screen anew and waits, for a
/// bounded time, until it has: a one-pixel window of its own, not managed,
/// shown at the bottom-left pixel of the screen until the compositor draws
/// it, then destroyed. Mutter 48 under Xvfb now and then stops drawing a
/// session whose screen has stood still: windows mapped after that stay
/// off the picture, and its input follows the picture, until something new
/// appears on the screen. A live desktop draws something new soon; a test
/// session has nothing else that would. Returns whether the compositor drew
/// the pixel; with no compositing manager, or on XWayland, it does nothing.
bool redrawComposedScreen(XConnection& x);

/// The pixels of `where` (image coordinates) in which two images of the
/// same size differ; pixels outside either image count as differing.
QRegion differingPixels(const QImage& a, const QImage& b, const QRegion& where);

} // namespace zentaro::x11test
