/*
 * Reads screen and window pixels from the X server and compares them, so that tests can tell what
 * a compositing manager really shows. grabScreen and windowPixel fetch ZPixmap images, check for
 * errors with a sync, and turn each pixel into RGB through the image's channel masks.
 * compositorShowsWindowAt and redrawComposedScreen skip the checks when no compositing manager
 * owns the selection or the root holds no picture. Otherwise they compare what the root shows with
 * the window's own content.
 */
#include "screenshot.h"

#include "test_window.h"
#include "wait.h"
#include "window_query.h"

#include <bit>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zentaro::x11test {
namespace {

/// The 8-bit channel that `mask` selects from `pixel`.
int channel(unsigned long pixel, unsigned long mask)
{
    // A visual without this channel contributes zero instead of dividing by zero below.
    if (mask == 0) {
        return 0;
    }
    // Scales the field to 0–255: for mask 0xF800, shift is 11 and maximum 31, so a field of 31
    // gives 255 and a field of 16 gives 16*255/31 = 131.
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

} // namespace

QImage grabScreen(XConnection& x, const QRect& area)
{
    const QRect screen(0, 0, x.screenWidth(), x.screenHeight());
    // XGetImage fails on a root area that reaches past the screen, so such requests return a null
    // image before asking.
    if (area.isEmpty() || !screen.contains(area)) {
        return {};
    }
    XImage* image = XGetImage(x.display(), x.root(), area.x(), area.y(),
                              static_cast<unsigned int>(area.width()),
                              static_cast<unsigned int>(area.height()), AllPlanes, ZPixmap);
    // A nonzero sync result means the request raised an X error; both it and a missing image give
    // a null result.
    if (x.sync() != 0 || image == nullptr) {
        return {};
    }
    QImage result(area.size(), QImage::Format_RGB32);
    // Each pixel goes through the masks, so the result does not depend on the server's depth or
    // byte order.
    for (int row = 0; row < area.height(); ++row) {
        for (int column = 0; column < area.width(); ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            result.setPixel(column, row,
                            qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                 channel(pixel, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return result;
}

QColor screenPixel(XConnection& x, QPoint rootPos)
{
    // An off-screen point makes grabScreen return a null image, which becomes an invalid colour.
    const QImage image = grabScreen(x, QRect(rootPos, QSize(1, 1)));
    return image.isNull() ? QColor() : QColor(image.pixel(0, 0));
}

bool rootHoldsNoPicture(XConnection& x)
{
    // XWayland 23 and later announce an extension of that name; 22.1
    // (Debian 12) announces none, and a server reached from a Wayland
    // session is XWayland there.
    int opcode = 0;
    int event = 0;
    int error = 0;
    // Either sign is enough: the extension for servers that announce it, the environment variable
    // for those that do not.
    return XQueryExtension(x.display(), "XWAYLAND", &opcode, &event, &error) != False ||
           std::getenv("WAYLAND_DISPLAY") != nullptr;
}

QColor windowPixel(XConnection& x, XId window, QPoint rootPos)
{
    const auto origin = rootPosition(x, window);
    if (!origin) {
        return {};
    }
    // Turns root coordinates into the window's own, since XGetImage on a window takes
    // window-relative positions; a point outside the window makes the request fail.
    const QPoint inWindow = rootPos - *origin;
    // The window's own content: a redirected window keeps it off screen.
    XImage* image =
        XGetImage(x.display(), window, inWindow.x(), inWindow.y(), 1, 1, AllPlanes, ZPixmap);
    if (x.sync() != 0 || image == nullptr) {
        return {};
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const QColor own(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                     channel(pixel, image->blue_mask));
    XDestroyImage(image);
    return own;
}

bool compositorShowsWindowAt(XConnection& x, XId window, QPoint rootPos)
{
    // Without an owner of the compositing-manager selection for screen 0, or without a picture on
    // the root, there is nothing to compare.
    if (XGetSelectionOwner(x.display(), x.atom("_NET_WM_CM_S0")) == None || rootHoldsNoPicture(x)) {
        return true;
    }
    const QColor own = windowPixel(x, window, rootPos);
    const QColor shown = screenPixel(x, rootPos);
    // A GL compositor's blending may be a step or two off in a channel
    // (Mutter 48 on llvmpipe); a window still fading in is further off.
    constexpr int kChannelTolerance = 8;
    // An invalid colour on either side counts as not shown; for example own (200,100,50) against
    // shown (206,100,50) matches, but (209,100,50) does not.
    return own.isValid() && shown.isValid() &&
           std::abs(shown.red() - own.red()) <= kChannelTolerance &&
           std::abs(shown.green() - own.green()) <= kChannelTolerance &&
           std::abs(shown.blue() - own.blue()) <= kChannelTolerance;
}

bool redrawComposedScreen(XConnection& x)
{
    if (XGetSelectionOwner(x.display(), x.atom("_NET_WM_CM_S0")) == None || rootHoldsNoPicture(x)) {
        return true;
    }
    const QPoint corner(0, x.screenHeight() - 1);
    const QColor before = screenPixel(x, corner);
    // A colour the pixel does not show now, so that its drawing can be seen.
    const QRgb colour = before == QColor(0, 255, 0) ? qRgb(255, 0, 255) : qRgb(0, 255, 0);
    TestWindow marker(
        x, TestWindowOptions{QRect(corner, QSize(1, 1)), "zentaro-test-redraw", colour, true});
    marker.map();
    // The marker must stay mapped while waiting, so the wait runs inside its scope.
    return waitUntil([&] { return screenPixel(x, corner) == QColor(colour); });
}

QRegion differingPixels(const QImage& a, const QImage& b, const QRegion& where)
{
    const QRect common = a.rect() & b.rect();
    // Parts of `where` outside the common area go straight into the result: with a 10×10 and an
    // 8×8 image and a 10×10 `where`, 36 pixels start out as differing and 64 are compared.
    QRegion result = where.subtracted(common);
    for (const QRect& rect : where.intersected(common)) {
        // QRect's bottom and right are inclusive, hence <=.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    result += QRect(x, y, 1, 1);
                }
            }
        }
    }
    return result;
}

} // namespace zentaro::x11test
