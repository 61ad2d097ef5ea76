/*
 * Drives one reticle window by combining the design's element geometry with the window's place on
 * the root window. screenPointOf turns an element into a screen point, and clickElement checks
 * that point is visible, lets the compositor catch up through settleOnScreen, then clicks with the
 * Pointer. waitForState polls origin, size, bounding shape and frame extents through isInState,
 * and toggle chains a click with that wait. The only state besides the window is clickSide_, which
 * alternates between clicks on wide elements. The toString helpers render an empty optional as
 * "none" so failure messages stay readable.
 */
#include "reticle_driver.h"

#include "regions.h"
#include "screenshot.h"
#include "wait.h"
#include "window_query.h"

#include <sstream>

namespace zentaro::x11test {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// Formats a point as "(60,80)", for example.
std::string toString(const std::optional<QPoint>& p)
{
    if (!p) {
        return "none";
    }
    return "(" + std::to_string(p->x()) + "," + std::to_string(p->y()) + ")";
}

std::string toString(const std::optional<QSize>& s)
{
    return s ? std::to_string(s->width()) + "x" + std::to_string(s->height()) : "none";
}

std::string toString(const std::optional<QMargins>& m)
{
    if (!m) {
        return "none";
    }
    std::ostringstream out;
    out << "l" << m->left() << " t" << m->top() << " r" << m->right() << " b" << m->bottom();
    return out.str();
}

// The window id and its dpi are both looked up in the host by the design's window name, so the
// host must already have reported that window.
ReticleDriver::ReticleDriver(XConnection& x, ReticleHostProcess& host, const ReticleDesign& design)
    : x_(x), pointer_(x), window_(host.window(design.windowName)),
      geometry_(design, host.dpi(design.windowName))
{
}

ReticleDriver::ReticleDriver(XConnection& x, XId window, const ReticleDesign& design, double dpi)
    : x_(x), pointer_(x), window_(window), geometry_(design, dpi)
{
}

std::optional<QPoint> ReticleDriver::origin()
{
    return rootPosition(x_, window_);
}

std::optional<QSize> ReticleDriver::size()
{
    return windowSize(x_, window_);
}

// Adds the element's centre, in client coordinates, to the window's root origin: origin (60,80)
// and centre (12,5) give (72,85). The result is empty if the name or index finds no element, or if
// the window's position cannot be read.
std::optional<QPoint> ReticleDriver::screenPointOf(std::string_view name, int index)
{
    const DesignElement* element = geometry_.design().find(name, index);
    const auto o = origin();
    if (element == nullptr || !o) {
        return std::nullopt;
    }
    return *o + geometry_.centreOf(*element);
}

AssertionResult ReticleDriver::clickElement(std::string_view name, int index)
{
    auto point = screenPointOf(name, index);
    const DesignElement* element = geometry_.design().find(name, index);
    // Only elements wider than 20 pixels (2 × kApartFromTheLastClick) are offset. clickSide_
    // starts at 1, so the first such click lands 10 pixels left of the middle, the next 10 pixels
    // right, and so on.
    if (point && element != nullptr &&
        geometry_.elementRect(*element).width() > 2 * kApartFromTheLastClick) {
        // Two clicks on one spot in quick succession are a double click,
        // whose second press is no click: a wide label (the toggle) is
        // clicked left and right of its middle by turns.
        clickSide_ = -clickSide_;
        *point += QPoint(clickSide_ * kApartFromTheLastClick, 0);
    }
    if (!point) {
        return AssertionFailure() << "no element " << name << " (or no window) in "
                                  << geometry_.design().designName;
    }
    // Fails rather than clicking when another window covers this pixel or the window is not mapped
    // there.
    if (!waitUntil([&] { return showsWindowAt(x_, window_, *point); })) {
        return AssertionFailure() << name << " of " << geometry_.design().designName << " at "
                                  << toString(point) << " is covered or not shown";
    }
    // The click goes ahead whether or not the compositor showed the pixel, because some
    // compositors never do.
    settleOnScreen(*point);
    if (!pointer_.click(*point)) {
        return AssertionFailure() << "could not click at " << toString(point);
    }
    return AssertionSuccess();
}

bool ReticleDriver::settleOnScreen(QPoint rootPos)
{
    const auto shown = [&] { return compositorShowsWindowAt(x_, window_, rootPos); };
    // Waits at most twice kScreenSettleWait in all: once before asking for a redraw and once
    // after.
    if (waitUntil(shown, kScreenSettleWait)) {
        return true;
    }
    // A compositor that has stopped drawing the session (Mutter 48) shows
    // the window once it draws anew.
    redrawComposedScreen(x_);
    return waitUntil(shown, kScreenSettleWait);
}

AssertionResult ReticleDriver::waitForState(bool transparent, QPoint expectedOrigin)
{
    std::string observed;
    // observed is refreshed on every poll, so a timeout reports the last state actually seen.
    const bool reached = waitUntil([&] {
        observed = describeState();
        return isInState(transparent, expectedOrigin);
    });
    if (reached) {
        return AssertionSuccess();
    }
    std::ostringstream out;
    out << geometry_.design().designName << " did not reach the "
        << (transparent ? "transparent" : "windowed") << " state at " << toString(expectedOrigin)
        << "; last seen " << observed;
    // For the transparent state only, the message also lists where the actual shape differs from
    // the expected element region.
    if (const auto s = size(); transparent && s) {
        if (const auto shape = boundingShape(x_, window_)) {
            out << "\n  " << describeDifference(shape->region, geometry_.transparentRegion(*s));
        }
    }
    return AssertionFailure() << out.str();
}

AssertionResult ReticleDriver::toggle(bool toTransparent, QPoint expectedOrigin)
{
    const auto clicked = clickElement("Label1");
    // A failed click is returned as is, with no wait.
    return clicked ? waitForState(toTransparent, expectedOrigin) : clicked;
}

std::string ReticleDriver::describeState()
{
    std::ostringstream out;
    const auto shape = boundingShape(x_, window_);
    out << "origin " << toString(origin()) << ", size " << toString(size()) << ", frame "
        << toString(frameExtents(x_, window_)) << ", "
        << (shape ? (shape->shaped ? "shape " + describe(shape->region) : "unshaped")
                  : "no window");
    return out.str();
}

// The origin must match exactly. When no window manager runs, the frame is not checked. In the
// windowed state a window manager's frame counts only if its top extent is positive.
bool ReticleDriver::isInState(bool transparent, QPoint expectedOrigin)
{
    const auto o = origin();
    const auto s = size();
    const auto shape = boundingShape(x_, window_);
    if (!o || !s || !shape || *o != expectedOrigin) {
        return false;
    }
    const auto frame = frameExtents(x_, window_);
    const bool managed = windowManagerRunning(x_);
    if (transparent) {
        // Only the elements show, and the window manager draws no frame.
        return shape->shaped && samePixels(shape->region, geometry_.transparentRegion(*s)) &&
               (!managed || !frame || frame->isNull());
    }
    // The whole client shows, framed again.
    return samePixels(shape->region, QRect(QPoint(0, 0), *s)) &&
           (!managed || (frame && frame->top() > 0));
}

} // namespace zentaro::x11test
