// The program on the desktops people run: each ctest test runs this binary
// in one desktop session (scripts/x11-session.sh --wm NAME) and drives the
// real program through its menu, as a user would. What must hold on every
// desktop: a toggle keeps the elements on the same screen pixels (windowed
// and maximised), only the elements show in the transparent state, "Always
// on top" survives the toggles, a window chosen from the menu comes to the
// front and is active, a bar drags the window, and "X" ends the program.
#include "child_process.h"
#include "compositor_pointer_client.h"
#include "design_geometry.h"
#include "move_request_watch.h"
#include "pointer.h"
#include "process_windows.h"
#include "regions.h"
#include "reticle_driver.h"
#include "screenshot.h"
#include "session_facts.h"
#include "test_window.h"
#include "wait.h"
#include "window_query.h"
#include "x_connection.h"
#include "zentaro_session.h"

#include "designs/designs.h"
#include "shell/menu_table.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Xlib last: its macros (None, Bool) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

namespace zentaro::x11test {
namespace {

/// The session's resolution: Xvfb runs at 96 dpi, and the Wayland sessions'
/// XWayland reports 96 dpi as well.
constexpr double kScreenDpi = 96.0;

/// A colour that no window of the program paints, for the backdrop beneath.
constexpr QRgb kBackdropColour = qRgb(40, 120, 200);
/// How far a screen pixel may differ per channel (8-bit) from the backdrop
/// and still count as the backdrop: compositors may dither.
constexpr int kBackdropTolerance = 2;
/// Around the client area, the band (pixels) that must show the backdrop in
/// the transparent state: wider than any frame or shadow seen (Mutter's
/// shadow reaches about 30 px).
constexpr int kOutsideBandPixels = 48;
/// Around the main window's frame, the band (pixels) its own shadow may
/// darken: KWin's Breeze shadow reaches about 50 px.
constexpr int kMainWindowShadowPixels = 96;
/// Compositors fade windows in and out (KWin, picom's sample configuration):
/// the pixels settle within this time.
constexpr std::chrono::milliseconds kSettleWait{8000};

/// Why a check of "above" is skipped where the window manager does not list
/// it in _NET_SUPPORTED: wlroots' X window manager (labwc, sway) takes no
/// "above" from X11 clients. labwc's session keeps the program's windows
/// always on top by a window rule instead, which its own check covers.
constexpr const char* kNoAbove = "the window manager lists no _NET_WM_STATE_ABOVE on ";

/// One reticle of the menu: its place on the menu (shell/menu_table.h) and
/// its window's name.
struct MenuDesign
{
    int index;
    std::string_view windowName;
};

constexpr MenuDesign menuDesign(std::string_view windowName)
{
    return {zentaro::shell::reticleMenuIndex(windowName), windowName};
}

constexpr MenuDesign kStandardRossoFine = menuDesign("Form4");
constexpr MenuDesign kCroceRossa = menuDesign("Form5");
constexpr MenuDesign kPunto = menuDesign("Form8");

void PrintTo(const MenuDesign& d, std::ostream* out)
{
    *out << d.windowName;
}

std::string designName(const ::testing::TestParamInfo<MenuDesign>& info)
{
    return std::string(designs::findByWindowName(info.param.windowName)->designName);
}

/// The desktop the session runs (scripts/x11-session.sh --wm).
std::string desktop()
{
    return sessionFacts().desktop;
}

/// Where what the screen shows can be read: "root" (the X root window),
/// "grim" (a wlroots compositor's output) or "none" (rootless XWayland).
std::string pixelSource()
{
    return sessionFacts().pixels;
}

/// How a drag reaches the window manager's move: "xtest", "mutter"
/// (Mutter's RemoteDesktop input), "wlr" (a wlroots virtual pointer) or
/// "none" (KWin under Wayland takes no XTest input into its move).
std::string pointerSource()
{
    return sessionFacts().pointer;
}

/// Whether the window manager maximises the program's windows (sway has no
/// maximised state for a floating window).
bool windowManagerMaximises()
{
    return sessionFacts().maximises;
}

/// Whether the session's compositor keeps the program's windows always on
/// top by a window rule of its own (labwc's ToggleAlwaysOnTop at their first
/// map), standing for the user's choice from its window menu: the X window
/// learns nothing of it.
bool compositorKeepsTheProgramOnTop()
{
    return sessionFacts().aboveByRule;
}

/// Whether the session is a Wayland one: the compositor, not XWayland,
/// places and stacks what shows.
bool isWaylandSession()
{
    return std::getenv("WAYLAND_DISPLAY") != nullptr;
}

/// What the screen shows in `area` (root coordinates): the X server's root
/// window, or in a wlroots session the compositor's output as grim takes it
/// (XWayland's root, one output at the origin, has the output's
/// coordinates). A null image when it cannot be had.
QImage grabShownScreen(XConnection& x, const QRect& area)
{
    if (pixelSource() != "grim") {
        return grabScreen(x, area);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string path =
        std::string(runtime != nullptr ? runtime : "/tmp") + "/zentaro-test-output.png";
    const auto status = runToEnd({"grim", "-t", "png", path}, kDefaultWait);
    if (!status || !status->isSuccess()) {
        return {};
    }
    const QImage output(QString::fromStdString(path));
    if (output.isNull() || !output.rect().contains(area)) {
        return {};
    }
    return output.copy(area).convertToFormat(QImage::Format_RGB32);
}

/// Whether the screen pixel differs from `colour` by more than the
/// compositors' dithering.
bool differsFrom(QRgb pixel, QRgb colour)
{
    return std::abs(qRed(pixel) - qRed(colour)) > kBackdropTolerance ||
           std::abs(qGreen(pixel) - qGreen(colour)) > kBackdropTolerance ||
           std::abs(qBlue(pixel) - qBlue(colour)) > kBackdropTolerance;
}

/// Whether the compositor's output shows `window`'s own pixels where the X
/// server has the window, at a grid of points over it. Where the compositor
/// places windows itself (sway centres a floating one), the X server learns
/// of the place only after the window is mapped and focused.
bool shownWhereTheServerHasIt(XConnection& x, XId window)
{
    const auto origin = rootPosition(x, window);
    const auto size = windowSize(x, window);
    if (!origin || !size) {
        return false;
    }
    const QImage shown = grabShownScreen(x, QRect(*origin, *size));
    if (shown.isNull()) {
        return false;
    }
    constexpr int kGrid = 5;
    for (int i = 1; i < kGrid; ++i) {
        for (int j = 1; j < kGrid; ++j) {
            const QPoint inWindow(size->width() * i / kGrid, size->height() * j / kGrid);
            const QColor own = windowPixel(x, window, *origin + inWindow);
            if (!own.isValid() || differsFrom(shown.pixel(inWindow), own.rgb())) {
                return false;
            }
        }
    }
    return true;
}

/// Whether the window manager lists `atom` in its _NET_SUPPORTED.
bool windowManagerSupports(XConnection& x, const char* atom)
{
    const auto supported = cardinalProperty(x, x.root(), "_NET_SUPPORTED", XA_ATOM);
    return std::find(supported.begin(), supported.end(), x.atom(atom)) != supported.end();
}

#ifdef ZENTARO_WLR_POINTER
/// The wlroots session's virtual pointer, made once for the whole run and
/// before the first program starts: XWayland adds an input device for it,
/// and Qt takes no press from a device that appeared after it started.
CompositorPointerClient& wlrootsPointer(XConnection& x)
{
    static CompositorPointerClient pointer(
        {ZENTARO_WLR_POINTER, std::to_string(x.screenWidth()), std::to_string(x.screenHeight())});
    return pointer;
}
#endif

/// Whether XWayland has a pointer from the compositor: an enabled pointing
/// device besides XTest's. XWayland makes it once the compositor's seat has
/// a pointer, in the same step as it asks the compositor for that pointer's
/// events, and disables it when the seat loses the pointer.
bool xwaylandHasCompositorPointer(XConnection& x)
{
    int major = 2;
    int minor = 0;
    if (XIQueryVersion(x.display(), &major, &minor) != Success) {
        return false;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(x.display(), XIAllDevices, &count);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view name(devices[i].name);
        found = found || (devices[i].use == XISlavePointer && devices[i].enabled &&
                          name.find("XTEST") == std::string_view::npos);
    }
    XIFreeDeviceInfo(devices);
    return found;
}

std::string hexId(XId window)
{
    std::ostringstream out;
    out << "0x" << std::hex << window;
    return out.str();
}

/// Runs wmctrl on `window` with `args` (after -i -r WID).
::testing::AssertionResult wmctrl(XId window, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"wmctrl", "-i", "-r", hexId(window)};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto status = runToEnd(argv, kDefaultWait);
    if (!status || !status->isSuccess()) {
        return ::testing::AssertionFailure() << "wmctrl failed on " << hexId(window);
    }
    return ::testing::AssertionSuccess();
}

/// Whether the window's _NET_WM_STATE holds `state` ("_NET_WM_STATE_ABOVE").
bool hasState(XConnection& x, XId window, const char* state)
{
    const auto states = cardinalProperty(x, window, "_NET_WM_STATE", x.atom("ATOM"));
    return std::find(states.begin(), states.end(), x.atom(state)) != states.end();
}

std::string describeBounds(const QRegion& region)
{
    const QRect box = region.boundingRect();
    std::ostringstream out;
    out << region.rectCount() << " rects in " << box.width() << "x" << box.height() << "+"
        << box.x() << "+" << box.y();
    return out.str();
}

/// The program started afresh on a plain backdrop of one colour, with the
/// main window shown.
class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Beneath every other window: what the transparent state must show.
        // A desktop window, which every window manager keeps at the bottom
        // and leaves unframed; an override-redirect one would not do, as
        // Mutter stacks those above everything.
        backdrop_ = std::make_unique<TestWindow>(
            x_, TestWindowOptions{QRect(0, 0, x_.screenWidth(), x_.screenHeight()),
                                  "zentaro-test-backdrop", kBackdropColour, false});
        const unsigned long desktopType = x_.atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        XChangeProperty(x_.display(), backdrop_->id(), x_.atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&desktopType), 1);
        // Its place the user's own, and no decorations: labwc places a
        // window without a place by its policy (at the pointer, or centred),
        // and puts a title bar on a desktop window, the client below it.
        // _MOTIF_WM_HINTS: flags (decorations given), functions,
        // decorations (none), input mode, status.
        const unsigned long noDecorations[5] = {2, 0, 0, 0, 0};
        const Atom motifHints = x_.atom("_MOTIF_WM_HINTS");
        XChangeProperty(x_.display(), backdrop_->id(), motifHints, motifHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(noDecorations), 5);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.width = x_.screenWidth();
        hints.height = x_.screenHeight();
        XSetWMNormalHints(x_.display(), backdrop_->id(), &hints);
        backdrop_->map();
        ASSERT_TRUE(waitUntil([&] {
            return isViewable(x_, backdrop_->id()) &&
                   rootPosition(x_, backdrop_->id()) == QPoint(0, 0);
        })) << "the backdrop is not shown over the whole screen: "
            << (isViewable(x_, backdrop_->id()) ? "viewable" : "not viewable") << " at "
            << toString(rootPosition(x_, backdrop_->id()));
#ifdef ZENTARO_WLR_POINTER
        if (pointerSource() == "wlr") {
            wlrootsPointer(x_);
        }
#endif
        session_.emplace(x_);
        ASSERT_TRUE(session_->waitForMainWindow());
    }

    /// Chooses the design from the menu and waits until its window is shown
    /// in front of the main window.
    ::testing::AssertionResult open(const MenuDesign& d)
    {
        const ReticleDesign* design = designs::findByWindowName(d.windowName);
        XId window = 0;
        if (auto typed = session_->typeIntoMainWindow(menuKeys(d.index)); !typed) {
            return typed;
        }
        if (auto shown = session_->waitForWindow(design->caption, window); !shown) {
            return shown;
        }
        // The window's own activation is checked by the menu test; here it
        // only has to be in front for the clicks.
        if (auto active = session_->activate(window); !active) {
            return active;
        }
        // Where the window starts is where the compositor has placed it: a
        // compositor that places windows itself (sway centres a floating
        // one) focuses the new window before its place reaches the X
        // server. Where its output can be read, the place counts once the
        // output shows the window there.
        const bool placed = holdsOnceWindowManagerIsDone(x_, [&] {
            return isPlacedAndSettled(x_, window) &&
                   (pixelSource() != "grim" || shownWhereTheServerHasIt(x_, window));
        });
        if (!placed) {
            return ::testing::AssertionFailure()
                   << design->caption << " is not placed and settled on " << desktop();
        }
        driver_.emplace(x_, window, *design, kScreenDpi);
        windowedFrame_ = frameMargins(x_, window).value_or(QMargins());
        return ::testing::AssertionSuccess();
    }

    /// Sets "Always on top" on the window from outside, as the window
    /// manager's menu does, and waits until the window manager has taken it.
    ::testing::AssertionResult keepAbove()
    {
        const XId window = driver_->window();
        if (auto set = wmctrl(window, {"-b", "add,above"}); !set) {
            return set;
        }
        if (!waitUntil([&] { return hasState(x_, window, "_NET_WM_STATE_ABOVE"); })) {
            return ::testing::AssertionFailure()
                   << "the window manager did not take \"above\" on " << desktop();
        }
        return ::testing::AssertionSuccess();
    }

    /// Whether the window manager has framed the window as the state asks:
    /// no frame around the client in the transparent state, a frame again
    /// in the windowed one. Until then a toggle is not over: the window
    /// manager's answer may still move the client, and a click sent in that
    /// moment may be lost while it re-frames the window. A window manager
    /// that puts no frame window of its own around the client (the windowed
    /// state showed none) is not waited for.
    bool frameShowsState(bool transparent)
    {
        const auto frame = frameMargins(x_, driver_->window());
        if (!frame) {
            return false;
        }
        if (windowedFrame_.isNull()) {
            return true;
        }
        return transparent ? frame->isNull() : !frame->isNull();
    }

    /// Whether the window's shape is the one of the state: the elements
    /// only, or the whole client.
    bool shapeShowsState(bool transparent)
    {
        const auto size = driver_->size();
        const auto shape = boundingShape(x_, driver_->window());
        if (!size || !shape) {
            return false;
        }
        return transparent
                   ? shape->shaped &&
                         samePixels(shape->region, driver_->geometry().transparentRegion(*size))
                   : samePixels(shape->region, QRect(QPoint(0, 0), *size));
    }

    /// Waits until the window is shaped as the state and stays at one place.
    ::testing::AssertionResult waitForState(bool transparent)
    {
        std::optional<QRect> last;
        const bool reached = holdsOnceWindowManagerIsDone(x_, [&] {
            const auto o = driver_->origin();
            const auto s = driver_->size();
            const std::optional<QRect> now = o && s ? std::optional(QRect(*o, *s)) : std::nullopt;
            const bool settled = now && now == last;
            last = now;
            // Viewable: a reticle on its way out of the window manager is
            // unmapped (and off its frame) until the window manager has let
            // it go, and takes no click then.
            return settled && isViewable(x_, driver_->window()) && shapeShowsState(transparent) &&
                   frameShowsState(transparent);
        });
        if (!reached) {
            return ::testing::AssertionFailure()
                   << "not shaped as " << (transparent ? "transparent" : "windowed") << " on "
                   << desktop() << "; frame " << toString(frameMargins(x_, driver_->window()))
                   << " (windowed " << toString(std::optional(windowedFrame_)) << "); "
                   << driver_->describeState();
        }
        return ::testing::AssertionSuccess();
    }

    /// Clicks the toggle label and waits for the state it leads to, wherever
    /// the window ends up.
    ::testing::AssertionResult toggleTo(bool toTransparent)
    {
        if (auto clicked = driver_->clickElement("Label1"); !clicked) {
            return clicked;
        }
        return waitForState(toTransparent);
    }

    /// What the main window, its frame and its shadow may cover (root
    /// coordinates).
    std::optional<QRect> mainWindowWithItsShadow()
    {
        const XId main = session_->mainWindow();
        const auto origin = rootPosition(x_, main);
        const auto size = windowSize(x_, main);
        if (!origin || !size) {
            return std::nullopt;
        }
        const QMargins frame = frameExtents(x_, main).value_or(QMargins());
        return QRect(*origin, *size)
            .marginsAdded(frame)
            .adjusted(-kMainWindowShadowPixels, -kMainWindowShadowPixels, kMainWindowShadowPixels,
                      kMainWindowShadowPixels);
    }

    /// Whether the client is where it was `before` the toggle, as large.
    ::testing::AssertionResult keptItsPlace(bool transparent, const QRect& before)
    {
        const QRect after(*driver_->origin(), *driver_->size());
        const auto frame = frameExtents(x_, driver_->window());
        // The frame is not judged from _NET_FRAME_EXTENTS: Mutter leaves it
        // as it was when a window loses its decorations. The pixel check
        // sees a frame that stays.
        if (after == before) {
            return ::testing::AssertionSuccess();
        }
        const QPoint moved = after.topLeft() - before.topLeft();
        return ::testing::AssertionFailure()
               << "to " << (transparent ? "transparent" : "windowed") << " on " << desktop()
               << ": client moved by (" << moved.x() << "," << moved.y() << "), size "
               << before.width() << "x" << before.height() << " -> " << after.width() << "x"
               << after.height() << ", frame " << toString(frame);
    }

    /// Both toggles, each checked for the client's place; afterwards the
    /// client is where it started. A window that passes through another
    /// place on its way (a window manager's answer that the program then
    /// corrects) counts by where it ends up. For a `maximised` window a
    /// toggle is over once the window manager has also taken the state the
    /// program asked for (not maximised without the frame, maximised again
    /// with it): until then it may still move the window, and a click sent
    /// in that moment can miss.
    void checkBothTogglesInPlace(bool maximised = false)
    {
        const QRect start(*driver_->origin(), *driver_->size());
        for (const bool toTransparent : {true, false}) {
            const QRect before(*driver_->origin(), *driver_->size());
            ASSERT_TRUE(driver_->clickElement("Label1"));
            const auto stateTaken = [&] {
                return !maximised || hasState(x_, driver_->window(),
                                              "_NET_WM_STATE_MAXIMIZED_VERT") != toTransparent;
            };
            const bool inPlace = holdsOnceWindowManagerIsDone(x_, [&] {
                const auto o = driver_->origin();
                const auto s = driver_->size();
                return o && s && QRect(*o, *s) == before && shapeShowsState(toTransparent) &&
                       frameShowsState(toTransparent) && stateTaken();
            });
            if (!inPlace) {
                // Elsewhere or not toggled at all: wait for the state
                // wherever the window is, then say where.
                ASSERT_TRUE(waitForState(toTransparent));
                EXPECT_TRUE(keptItsPlace(toTransparent, before));
            }
        }
        const QRect end(*driver_->origin(), *driver_->size());
        EXPECT_TRUE(end == start) << "after both toggles on " << desktop() << " the client is at "
                                  << toString(std::optional(end.topLeft())) << ", "
                                  << toString(std::optional(end.size())) << "; it started at "
                                  << toString(std::optional(start.topLeft())) << ", "
                                  << toString(std::optional(start.size()));
    }

    XConnection x_;
    std::unique_ptr<TestWindow> backdrop_;
    std::optional<ZentaroSession> session_;
    std::optional<ReticleDriver> driver_;
    /// The frame around the client as the window manager first showed it.
    QMargins windowedFrame_;
};

// ---- The elements keep their place ------------------------------------------------

class DesignTest : public DesktopTest, public ::testing::WithParamInterface<MenuDesign>
{
};

TEST_P(DesignTest, BothTogglesKeepTheClientOriginAndSize)
{
    ASSERT_TRUE(open(GetParam()));
    checkBothTogglesInPlace();
}

TEST_P(DesignTest, OnlyTheElementsShowOverTheBackdrop)
{
    if (pixelSource() == "none") {
        GTEST_SKIP() << "XWayland is rootless: its root window holds no picture of what the "
                        "compositor shows (checked by hand)";
    }
    ASSERT_TRUE(open(GetParam()));
    ASSERT_TRUE(toggleTo(true));
    const QPoint origin = *driver_->origin();
    const QSize size = *driver_->size();

    // The client area and a band around it, less the elements and less
    // whatever the main window (and its shadow) covers.
    const QRect screen(0, 0, x_.screenWidth(), x_.screenHeight());
    const QRect area = QRect(origin, size)
                           .adjusted(-kOutsideBandPixels, -kOutsideBandPixels, kOutsideBandPixels,
                                     kOutsideBandPixels)
                           .intersected(screen);
    QRegion mustShowBackdrop(area);
    mustShowBackdrop -= driver_->geometry().transparentRegion(size).translated(origin);
    const auto mainWindow = mainWindowWithItsShadow();
    ASSERT_TRUE(mainWindow);
    mustShowBackdrop -= *mainWindow;
    ASSERT_FALSE(mustShowBackdrop.isEmpty()) << "the main window covers the reticle window";

    const QRegion local = mustShowBackdrop.translated(-area.topLeft());
    QRegion differing;
    QImage seen;
    const auto showsOnlyTheElements = [&] {
        seen = grabShownScreen(x_, area);
        if (seen.isNull()) {
            return false;
        }
        differing = QRegion();
        for (const QRect& r : local) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (differsFrom(seen.pixel(x, y), kBackdropColour)) {
                        differing += QRect(x, y, 1, 1);
                    }
                }
            }
        }
        return differing.isEmpty();
    };
    // A compositor that has stopped drawing the session (Mutter under Xvfb,
    // once the screen has stood still) may still show the window where it
    // was during the frame change; it shows the toggle's result once it
    // draws anew. What stays after that (a frame, a shadow) is the program's.
    constexpr std::chrono::milliseconds kPoll{100};
    bool settled = waitUntil(showsOnlyTheElements, kScreenSettleWait, kPoll);
    if (!settled) {
        redrawComposedScreen(x_);
        settled = waitUntil(showsOnlyTheElements, kSettleWait, kPoll);
    }
    if (!settled) {
        const QRect first = *differing.begin();
        const QColor sample = seen.isNull() ? QColor() : seen.pixelColor(first.topLeft());
        const QPoint firstOnScreen = first.topLeft() + area.topLeft();
        const QPoint fromClient = firstOnScreen - origin;
        FAIL() << "on " << desktop() << ", pixels outside the elements differ from the backdrop "
               << QColor(kBackdropColour).name().toStdString() << ": "
               << describeBounds(differing.translated(area.topLeft() - origin))
               << " (client coordinates); e.g. " << sample.name().toStdString() << " at client ("
               << fromClient.x() << "," << fromClient.y() << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignTest, ::testing::Values(kCroceRossa, kPunto), designName);

TEST_F(DesktopTest, MaximisedBothTogglesKeepTheClientOriginAndSize)
{
    if (!windowManagerMaximises()) {
        GTEST_SKIP() << desktop() << " maximises no floating window (it has no maximised state)";
    }
    ASSERT_TRUE(open(kCroceRossa));
    const XId window = driver_->window();
    const auto windowedSize = driver_->size();
    ASSERT_TRUE(wmctrl(window, {"-b", "add,maximized_vert,maximized_horz"}));
    // Maximised once the client has grown and lies wholly on the screen: a
    // window manager may resize and move it in separate steps (openbox grows
    // it in place first). Not every one announces a work area to compare
    // with (KWin, Mutter under Wayland), nor frame extents that fit it
    // (IceWM's stay those of the unmaximised frame).
    const QRect screen(0, 0, x_.screenWidth(), x_.screenHeight());
    ASSERT_TRUE(holdsOnceWindowManagerIsDone(
        x_,
        [&] {
            const auto o = driver_->origin();
            const auto s = driver_->size();
            return hasState(x_, window, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                   hasState(x_, window, "_NET_WM_STATE_MAXIMIZED_HORZ") && o && s &&
                   s != windowedSize && screen.contains(QRect(*o, *s)) &&
                   isPlacedAndSettled(x_, window);
        }))
        << "not maximised; " << driver_->describeState();
    checkBothTogglesInPlace(true);
}

TEST_F(DesktopTest, AlwaysOnTopSurvivesBothToggles)
{
    if (!windowManagerSupports(x_, "_NET_WM_STATE_ABOVE")) {
        GTEST_SKIP() << kNoAbove << desktop();
    }
    ASSERT_TRUE(open(kCroceRossa));
    const XId window = driver_->window();
    ASSERT_TRUE(keepAbove());
    ASSERT_TRUE(toggleTo(true));
    EXPECT_TRUE(hasState(x_, window, "_NET_WM_STATE_ABOVE"))
        << "\"above\" dropped by the toggle to transparent on " << desktop();
    ASSERT_TRUE(toggleTo(false));
    EXPECT_TRUE(hasState(x_, window, "_NET_WM_STATE_ABOVE"))
        << "\"above\" dropped by the toggle back to windowed on " << desktop();
    // Windowed, it is one of the window manager's windows again: in its
    // list, for the task bar and the window switcher.
    const std::vector<unsigned long> listed =
        cardinalProperty(x_, x_.root(), "_NET_CLIENT_LIST", XA_WINDOW);
    EXPECT_NE(std::find(listed.begin(), listed.end(), window), listed.end())
        << "the windowed reticle is not in the window manager's list on " << desktop();
}

// ---- Over a full-screen image -------------------------------------------------------------

/// The camera program's full-screen image: one colour that no window of the
/// program paints.
constexpr QRgb kFullScreenColour = qRgb(128, 128, 128);

namespace {

/// Where the screen is not as a reticle over the full-screen image should
/// be: points the reticle must show at that show the image (`covered`), and
/// points the image must show at that show something else (`notImage`).
struct ImageCoverage
{
    QRegion covered;
    QRegion notImage;
};

/// Reads `seen`, the screen's `area` (root coordinates), point by point
/// against `mustShowReticle` and `mustShowImage` (root coordinates).
template <typename ReticlePoint, typename ImagePoint>
ImageCoverage imageCoverage(const QImage& seen, const QRect& area, ReticlePoint mustShowReticle,
                            ImagePoint mustShowImage)
{
    ImageCoverage found;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QPoint onScreen = area.topLeft() + QPoint(x, y);
            const bool isImage = !differsFrom(seen.pixel(x, y), kFullScreenColour);
            if (mustShowReticle(onScreen) && isImage) {
                found.covered += QRect(onScreen, QSize(1, 1));
            } else if (mustShowImage(onScreen) && !isImage) {
                found.notImage += QRect(onScreen, QSize(1, 1));
            }
        }
    }
    return found;
}

/// Waits until the screen's `area`, as `grab` reads it, shows the reticle
/// and the image where they must show (imageCoverage); `wrong` receives what
/// was last not so.
template <typename Grab, typename ReticlePoint, typename ImagePoint>
bool waitForImageCoverage(Grab grab, const QRect& area, ReticlePoint mustShowReticle,
                          ImagePoint mustShowImage, ImageCoverage& wrong)
{
    return waitUntil(
        [&] {
            const QImage seen = grab();
            if (seen.isNull()) {
                return false;
            }
            wrong = imageCoverage(seen, area, mustShowReticle, mustShowImage);
            return wrong.covered.isEmpty() && wrong.notImage.isEmpty();
        },
        kSettleWait, std::chrono::milliseconds(100));
}

} // namespace

/// The camera program: a full-screen window of one colour, shown by a
/// program of its own (tests/x11_desktops/full_screen_image.cpp).
class FullScreenImage
{
public:
    FullScreenImage()
        : process_(ChildOptions{
              {ZENTARO_FULL_SCREEN_IMAGE, QColor(kFullScreenColour).name().toStdString(), kTitle},
              {},
              {},
              true})
    {
    }

    /// Waits until its window covers the whole screen; its id, or 0.
    XId waitUntilShown(XConnection& x)
    {
        const QRect screen(0, 0, x.screenWidth(), x.screenHeight());
        XId found = 0;
        const bool shown = holdsOnceWindowManagerIsDone(x, [&] {
            const auto windows = clientWindowsOf(x, process_.pid());
            found = windows.size() == 1 ? windows.front() : 0;
            return found != 0 && isViewable(x, found) && rootPosition(x, found) == QPoint(0, 0) &&
                   windowSize(x, found) == screen.size();
        });
        return shown ? found : 0;
    }

    /// The root positions of the presses it has reported so far.
    std::vector<QPoint> presses()
    {
        std::vector<QPoint> result;
        std::istringstream lines(process_.output());
        std::string word;
        int x = 0;
        int y = 0;
        while (lines >> word >> x >> y) {
            if (word == "PRESS") {
                result.emplace_back(x, y);
            }
        }
        return result;
    }

private:
    static constexpr const char* kTitle = "zentaro-test-full-screen";
    ChildProcess process_;
};

TEST_F(DesktopTest, AKeptAboveTransparentReticleStaysOverAFocusedFullScreenWindow)
{
    if (!windowManagerSupports(x_, "_NET_WM_STATE_ABOVE")) {
        GTEST_SKIP() << kNoAbove << desktop();
    }
    ASSERT_TRUE(open(kCroceRossa));
    const XId window = driver_->window();
    ASSERT_TRUE(keepAbove());
    ASSERT_TRUE(toggleTo(true));
    const QPoint origin = *driver_->origin();
    const QSize size = *driver_->size();
    const QRegion elements = driver_->geometry().transparentRegion(size).translated(origin);

    // The camera program's image, full-screen, shown after the reticle,
    // and the program the user works in: in front of the windows of its
    // layer, focused.
    FullScreenImage camera;
    const XId image = camera.waitUntilShown(x_);
    ASSERT_NE(image, 0U) << "the image is not shown full-screen on " << desktop();
    ASSERT_TRUE(session_->activate(image));

    if (isWaylandSession()) {
        // XWayland's root window holds no picture of what the compositor
        // shows: the X server's stacking, which the compositor's window
        // manager keeps in step with its own, is what can be read there.
        const auto bar = driver_->screenPointOf("img", 0);
        ASSERT_TRUE(bar);
        EXPECT_TRUE(
            holdsOnceWindowManagerIsDone(x_, [&] { return showsWindowAt(x_, window, *bar); }))
            << "the reticle's bar is covered by the full-screen window on " << desktop();
        return;
    }

    // The screen must show the image before the reticle can be judged over
    // it. picom 12 (Debian 13) now and then draws the backdrop where the X
    // server has the full-screen window on top, however often it repaints,
    // and goes on doing so: then only the X server's stacking is checked.
    const QRect screen(0, 0, x_.screenWidth(), x_.screenHeight());
    const QRect farFromReticle(screen.right() - 40, screen.bottom() - 40, 8, 8);
    const auto imageShown = [&] {
        const QImage seen = grabScreen(x_, farFromReticle);
        return !seen.isNull() && !differsFrom(seen.pixel(4, 4), kFullScreenColour);
    };
    // Mutter 48 may have stopped drawing the session: it shows the image
    // once it draws anew.
    const bool imageShows = waitUntil(imageShown, kSettleWait, std::chrono::milliseconds(100)) ||
                            (redrawComposedScreen(x_) &&
                             waitUntil(imageShown, kSettleWait, std::chrono::milliseconds(100)));
    if (!imageShows) {
        const auto bar = driver_->screenPointOf("img", 0);
        ASSERT_TRUE(bar && showsWindowAt(x_, window, *bar))
            << "the reticle's bar is covered by the full-screen window on " << desktop();
        GTEST_SKIP() << "the compositor of " << desktop()
                     << " does not show the full-screen window the X server has on top ("
                     << describeWindowsAt(x_, farFromReticle.topLeft())
                     << "); the X server stacks the reticle over it";
    }

    // A click through the reticle, inside its client area but away from
    // its elements, reaches the image, which keeps the focus.
    std::optional<QPoint> through;
    for (int y = origin.y() + size.height() / 2; y < origin.y() + size.height() && !through; ++y) {
        for (int x = origin.x() + size.width() / 2; x < origin.x() + size.width(); ++x) {
            if (!elements.contains(QPoint(x, y)) && !elements.contains(QPoint(x - 1, y)) &&
                !elements.contains(QPoint(x + 1, y))) {
                through = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_TRUE(through) << "no pixel of the client area lies away from the elements";
    ASSERT_TRUE(driver_->pointer().click(*through));
    ASSERT_TRUE(waitUntil([&] { return !camera.presses().empty(); }))
        << "the click through the reticle did not reach the full-screen window on " << desktop()
        << "; under it: " << describeWindowsAt(x_, *through);
    EXPECT_EQ(camera.presses().front(), *through);
    EXPECT_TRUE(waitUntil([&] { return activeWindow(x_) == image; }))
        << "the full-screen window lost the focus on " << desktop();

    // On the screen: every element pixel is the reticle's, and around the
    // elements (within the client area and a band beyond it) the image.
    const QRect area = QRect(origin, size)
                           .adjusted(-kOutsideBandPixels, -kOutsideBandPixels, kOutsideBandPixels,
                                     kOutsideBandPixels)
                           .intersected(screen);
    ImageCoverage wrong;
    const bool shown = waitForImageCoverage([&] { return grabScreen(x_, area); }, area,
                                            [&](QPoint p) { return elements.contains(p); },
                                            [&](QPoint p) { return !elements.contains(p); }, wrong);
    EXPECT_TRUE(shown) << "on " << desktop() << ", over the focused full-screen window: "
                       << describeBounds(wrong.covered.translated(-origin))
                       << " of the elements covered, "
                       << describeBounds(wrong.notImage.translated(-origin))
                       << " around them not the image (client coordinates); the X server has "
                       << describeWindowsAt(x_, area.topLeft()) << " at the band's corner";

    // The reticle still answers: "X" ends the program.
    ASSERT_TRUE(driver_->clickElement("Label2"));
    const auto status = session_->process().waitForExit(kDefaultWait);
    ASSERT_TRUE(status) << "the program still runs on " << desktop();
    EXPECT_EQ(status->code, 0);
}

/// Where the compositor, not the window, keeps the reticle always on top
/// (labwc): over the focused full-screen image it shows whole while
/// windowed, and its elements alone over the image while transparent; each
/// toggle leaves it where it was and on top. The reticle is activated for
/// each toggle, as a click on it does: labwc stacks the X windows as it
/// focuses them, and the test's clicks reach the window the X server has on
/// top.
TEST_F(DesktopTest, AReticleTheCompositorKeepsOnTopStaysOverAFocusedFullScreenWindowAcrossToggles)
{
    if (!compositorKeepsTheProgramOnTop()) {
        GTEST_SKIP()
            << "no window rule of " << desktop()
            << " keeps the program on top (the kept-above checks cover _NET_WM_STATE_ABOVE)";
    }
    if (pixelSource() == "none") {
        GTEST_SKIP() << "no picture of what the compositor of " << desktop() << " shows";
    }
    ASSERT_TRUE(open(kCroceRossa));
    const XId window = driver_->window();
    const QRect client(*driver_->origin(), *driver_->size());
    FullScreenImage camera;
    const XId image = camera.waitUntilShown(x_);
    ASSERT_NE(image, 0U) << "the image is not shown full-screen on " << desktop();

    const QRect screen(0, 0, x_.screenWidth(), x_.screenHeight());
    const QRect area = client
                           .adjusted(-kOutsideBandPixels, -kOutsideBandPixels, kOutsideBandPixels,
                                     kOutsideBandPixels)
                           .intersected(screen);
    // The rule keeps the main window on top too: where it lies, it may hide
    // the image.
    const auto mainWindow = mainWindowWithItsShadow();
    ASSERT_TRUE(mainWindow);
    bool transparent = false;
    for (const bool wanted : {false, true, false}) {
        const char* state = wanted ? "transparent" : "windowed";
        if (wanted != transparent) {
            ASSERT_TRUE(session_->activate(window));
            ASSERT_TRUE(toggleTo(wanted));
            transparent = wanted;
            EXPECT_TRUE(keptItsPlace(wanted, client));
        }
        ASSERT_TRUE(session_->activate(image));
        // What must show the reticle: the whole client windowed, the
        // elements transparent; and transparent, the image around them.
        const QRegion reticle =
            wanted
                ? driver_->geometry().transparentRegion(client.size()).translated(client.topLeft())
                : QRegion(client);
        ImageCoverage wrong;
        const bool shown = waitForImageCoverage([&] { return grabShownScreen(x_, area); }, area,
                                                [&](QPoint p) { return reticle.contains(p); },
                                                [&](QPoint p) {
                                                    return wanted && client.contains(p) &&
                                                           !reticle.contains(p) &&
                                                           !mainWindow->contains(p);
                                                },
                                                wrong);
        EXPECT_TRUE(shown) << "on " << desktop() << ", " << state
                           << " over the focused full-screen window: "
                           << describeBounds(wrong.covered.translated(-client.topLeft()))
                           << " of the reticle covered, "
                           << describeBounds(wrong.notImage.translated(-client.topLeft()))
                           << " of the client area beside the elements not the image (client "
                              "coordinates); the main window with its shadow at "
                           << toString(std::optional(mainWindow->topLeft())) << ", "
                           << toString(std::optional(mainWindow->size()));
    }
}

// ---- The menu brings a window to the front ---------------------------------------------

TEST_F(DesktopTest, AMenuChoiceComesToTheFrontAndIsActive)
{
    // Chooses the design from the menu and expects its window active and on
    // top of the stack, without the test's help; `window` receives it at
    // the first choice.
    const auto chooseAndExpectInFront = [&](const MenuDesign& d, XId& window, const char* when) {
        const ReticleDesign* design = designs::findByWindowName(d.windowName);
        ASSERT_TRUE(session_->typeIntoMainWindow(menuKeys(d.index))) << design->caption;
        if (window == 0) {
            // Its first show; a later choice shows the same window, which
            // the transparent state leaves unframed.
            ASSERT_TRUE(session_->waitForWindow(design->caption, window));
        }
        XId active = 0;
        std::vector<XId> stacking;
        const bool inFront = waitUntil([&] {
            active = activeWindow(x_);
            stacking = clientStacking(x_);
            return active == window && !stacking.empty() && stacking.back() == window;
        });
        EXPECT_TRUE(inFront) << design->caption << " chosen " << when << " on " << desktop()
                             << ": active is \"" << windowTitle(x_, active).value_or("none")
                             << "\", topmost is \""
                             << (stacking.empty() ? "none"
                                                  : windowTitle(x_, stacking.back()).value_or("?"))
                             << "\"";
    };
    XId cross = 0;
    XId punto = 0;
    chooseAndExpectInFront(kCroceRossa, cross, "first");
    chooseAndExpectInFront(kPunto, punto, "first");
    // Again, after another window took the front: a transparent window
    // (unframed), then a framed one.
    ASSERT_TRUE(session_->activate(cross));
    driver_.emplace(x_, cross, *designs::findByWindowName(kCroceRossa.windowName), kScreenDpi);
    ASSERT_TRUE(toggleTo(true));
    ASSERT_TRUE(session_->activate(punto));
    chooseAndExpectInFront(kCroceRossa, cross, "again, transparent");
    chooseAndExpectInFront(kPunto, punto, "again, windowed");
}

// ---- Drag by a bar ------------------------------------------------------------------------

/// The reticle's state during a drag.
enum class DragCase
{
    Windowed,
    Transparent,
    /// Transparent and kept above: outside the window manager, the program
    /// moves the window itself.
    TransparentKeptAbove,
};

/// Where the drag takes the reticle.
enum class Grip
{
    /// CroceRossa's bar block in the title strip.
    TitleStrip,
    /// StandardRossoFine's vertical one-pixel bar img(5), at its middle
    /// pixel (232, 172): the press must land on the pixel the X server has
    /// the pointer on, also where the compositor's pointer lies within the
    /// pixel rather than on its corner (Mutter's, under Wayland).
    OnePixelBar,
};

struct DragParam
{
    DragCase state;
    Grip grip;
};

class DragTest : public DesktopTest, public ::testing::WithParamInterface<DragParam>
{
};

TEST_P(DragTest, ALeftDragOnABarMovesTheWindowWithThePointer)
{
    const bool transparent = GetParam().state != DragCase::Windowed;
    const bool onePixelBar = GetParam().grip == Grip::OnePixelBar;
    ASSERT_TRUE(open(onePixelBar ? kStandardRossoFine : kCroceRossa));
    if (GetParam().state == DragCase::TransparentKeptAbove) {
        if (!windowManagerSupports(x_, "_NET_WM_STATE_ABOVE")) {
            GTEST_SKIP() << kNoAbove << desktop();
        }
        ASSERT_TRUE(keepAbove());
    }
    if (transparent) {
        ASSERT_TRUE(toggleTo(true));
    }
    // A window the window manager does not manage (a kept-above reticle,
    // where the window manager would stack a full-screen window over it) is
    // moved by the program itself.
    const bool ownMove = isOverrideRedirect(x_, driver_->window());
    if (pointerSource() == "none") {
        GTEST_SKIP() << "on " << desktop()
                     << (ownMove ? ", the motions of an XTest drag do not reach a window the "
                                   "compositor does not manage (not checked)"
                                 : ", the compositor's move takes no XTest input, and the "
                                   "compositor offers no input of its own to a test without a "
                                   "portal (checked by hand)");
    }
    if (pointerSource() == "mutter" && onePixelBar && transparent) {
        // Within a second of the toggle, Mutter 48 now and then gives the
        // press to the window beneath, though the X server has the pointer
        // on the bar, in the reticle, until the press (2 runs of 23 with the
        // pointer in the pixel's middle); a second later it never did. The
        // cause was not found; the windowed bar is checked here, the
        // transparent one on the other desktops.
        GTEST_SKIP() << "on " << desktop()
                     << ", a press on a transparent one-pixel bar just after the toggle does not "
                        "always reach the reticle (Mutter's routing; not checked)";
    }
    const QPoint origin = *driver_->origin();
    const QSize size = *driver_->size();
    // The middle of the bar block in the title strip, or of the one-pixel
    // bar: a press that lands beside it starts no move.
    const auto pressed =
        onePixelBar ? driver_->screenPointOf("img", 5) : driver_->screenPointOf("img", 0);
    ASSERT_TRUE(pressed);
    const QPoint pressedAt = *pressed;
    // Towards the middle of the screen, away from the edges' resistance.
    const QPoint middle = origin + QPoint(size.width(), size.height()) / 2;
    const QPoint direction(middle.x() < x_.screenWidth() / 2 ? 1 : -1,
                           middle.y() < x_.screenHeight() / 2 ? 1 : -1);
    constexpr int kSteps = 6;
    const QPoint step(12 * direction.x(), 8 * direction.y());
    // The first motion goes along a one-pixel bar: off it, the pointer is
    // over whatever lies beneath, whose cursor passes for the window
    // manager's move cursor before the window manager has taken the move,
    // and the later steps would be made before it had (openbox then moved
    // nothing; Mutter 43 and muffin 6.4 moved the window by a stale pointer
    // place, the one of the toggle's click, and then by nothing).
    const QPoint firstStep = onePixelBar ? QPoint(0, step.y()) : step;
    // From the press to the last step.
    const QPoint travel = firstStep + step * (kSteps - 1);

    // The window manager moves the window by the pointer's travel from where
    // it took the pointer: the first motion, or (Mutter's own input, where
    // the test cannot tell when the move began) the press. The program's
    // own move keeps the pressed pixel under the pointer.
    const auto followed = [&] {
        const auto now = driver_->origin();
        if (ownMove) {
            return now && *now == origin + travel;
        }
        return now && (*now == origin + travel - firstStep ||
                       (pointerSource() == "mutter" && *now == origin + travel));
    };
    const auto describeFollowed = [&] {
        std::ostringstream out;
        out << "on " << desktop() << " the window went from " << toString(origin) << " to "
            << toString(driver_->origin()) << ", the pointer travelled "
            << toString(std::optional(travel));
        return out.str();
    };
    // The button goes up once the window has followed, as a hand's does: a
    // window manager that has taken the move also checks that the button is
    // still down (Mutter ends the move otherwise), and a release sent with
    // the steps could come before that check. The steps in between may not
    // all show: a window manager may hold the window at a screen edge for
    // the first pixels (IceWM).
    // Through the compositor's own pointer (the Wayland sessions): XWayland
    // learns of the pointer's place from the compositor, after the motion,
    // so each step waits until XWayland has it. `approach` is where the
    // pointer comes from onto the bar, as a hand's does; `within` is where
    // in the pressed pixel the compositor puts it (XWayland routes the
    // press by the whole pixel, and Qt 6 hands the program that pixel).
    const auto dragThroughTheCompositor = [&](CompositorPointerClient& pointer,
                                              std::vector<QPoint> approach, QPointF within) {
        MoveRequestWatch moveRequests;
        approach.push_back(pressedAt);
        for (std::size_t i = 0; i < approach.size(); ++i) {
            const QPoint p = approach[i];
            ASSERT_TRUE(i + 1 < approach.size() || within.isNull() ? pointer.moveTo(p)
                                                                   : pointer.moveTo(p + within));
            ASSERT_TRUE(waitUntil([&] { return driver_->pointer().position() == p; }))
                << "XWayland has the pointer at " << toString(driver_->pointer().position())
                << ", not at " << toString(std::optional(p));
        }
        ASSERT_TRUE(pointer.press());
        ASSERT_TRUE(pointer.moveBy(firstStep));
        if (!ownMove) {
            ASSERT_TRUE(moveRequests.waitForMove(driver_->window()))
                << "the program asked for no move on " << desktop() << "; "
                << driver_->describeState();
        }
        for (int i = 2; i <= kSteps; ++i) {
            ASSERT_TRUE(pointer.moveBy(step)) << "step " << i;
        }
        ASSERT_TRUE(waitUntil(followed)) << describeFollowed();
        ASSERT_TRUE(pointer.release());
    };
    if (pointerSource() == "mutter") {
        // The headless session's only pointer is the helper's virtual one
        // (mutter_pointer.py): a motion that Mutter handles before XWayland
        // has asked for that pointer's events reaches no X client, and
        // XWayland's pointer stays where XTest left it. Once XWayland shows
        // its device for the pointer, it has sent Mutter that request (it
        // writes to the compositor before it answers X clients). The earlier
        // drag's pointer must be gone first, or its device would pass for
        // this one.
        ASSERT_TRUE(waitUntil([&] { return !xwaylandHasCompositorPointer(x_); }))
            << "XWayland still has the pointer of an earlier drag";
        CompositorPointerClient pointer({"/usr/bin/python3", ZENTARO_MUTTER_POINTER});
        ASSERT_TRUE(waitUntil([&] { return xwaylandHasCompositorPointer(x_); }))
            << "XWayland has no pointer from Mutter's remote desktop session";
        // In the middle of the pixel, as a hand's pointer lands within one
        // (on its top-left corner, a press on a transparent one-pixel bar
        // just after the toggle reached the reticle in 10 runs of 22).
        dragThroughTheCompositor(pointer, {}, QPointF(0.5, 0.5));
    } else if (pointerSource() == "wlr") {
#ifdef ZENTARO_WLR_POINTER
        // From a pixel beside the bar, then along it, as a hand comes: a
        // press straight after the motion that brings the pointer into the
        // window starts no drag (sway 1.7 with XWayland 22.1), and XWayland
        // 24.1 hands the compositor the input shape as the window's input
        // region, so beside a transparent bar the pointer is outside the
        // window. There a press straight after the motion onto the bar
        // reaches no X client at all, even a second later, though XWayland
        // has the pointer on the bar (sway 1.10, labwc 0.8.3: 3 runs of 3
        // each); one more motion within the bar and it reaches the reticle.
        // The program gets no event of it to act on.
        dragThroughTheCompositor(wlrootsPointer(x_),
                                 {pressedAt - QPoint(1, 0), pressedAt - QPoint(0, 1)}, QPointF());
#else
        GTEST_SKIP() << "wlr_pointer was not built (libwayland-client's headers missing)";
#endif
    } else {
        Pointer& pointer = driver_->pointer();
        ASSERT_TRUE(pointer.moveTo(pressedAt));
        driver_->settleOnScreen(pressedAt);
        const auto cursorBefore = pointer.cursorSerial();
        MoveRequestWatch moveRequests;
        ASSERT_TRUE(pointer.press(kLeftButton));
        // The first motion makes the program ask the window manager for the
        // move. The window manager follows the pointer only once it has
        // taken it, and shows its move cursor then; steps made before that
        // would be lost to it. (A pointer grab says nothing here: the
        // program holds one from the press on.)
        ASSERT_TRUE(pointer.moveTo(pressedAt + firstStep));
        if (ownMove) {
            // The program follows the pointer itself, from the press on.
            ASSERT_TRUE(waitUntil([&] { return driver_->origin() == origin + firstStep; }))
                << "the window did not follow the first motion on " << desktop() << "; "
                << driver_->describeState();
        } else {
            const auto asked = moveRequests.waitForMove(driver_->window());
            ASSERT_TRUE(asked) << "the program asked for no move on " << desktop() << "; "
                               << driver_->describeState();
            ASSERT_TRUE(waitUntil([&] { return pointer.cursorSerial() != cursorBefore; }))
                << "the window manager's move did not begin on " << desktop() << "; "
                << driver_->describeState();
            // From where the pointer is: the window manager's move follows
            // the pointer from this point.
            EXPECT_EQ(*asked, pressedAt + firstStep)
                << "the program asked for the move from " << toString(asked);
        }
        for (int i = 2; i <= kSteps; ++i) {
            const QPoint to = pressedAt + firstStep + step * (i - 1);
            ASSERT_TRUE(pointer.moveTo(to))
                << "step " << i << " to " << toString(std::optional(to)) << ": the pointer is at "
                << toString(pointer.position()) << ", the window at " << toString(driver_->origin())
                << " (from " << toString(std::optional(origin)) << ")";
        }
        ASSERT_TRUE(waitUntil(followed)) << describeFollowed();
        ASSERT_TRUE(pointer.release(kLeftButton));
    }
    // The release leaves the window where it is.
    ASSERT_TRUE(holdsOnceWindowManagerIsDone(x_, followed)) << describeFollowed();
    // The drag leaves the state as it was.
    EXPECT_TRUE(shapeShowsState(transparent)) << driver_->describeState();
}

std::string dragName(const ::testing::TestParamInfo<DragParam>& info)
{
    std::string name;
    switch (info.param.state) {
    case DragCase::Windowed:
        name = "Windowed";
        break;
    case DragCase::Transparent:
        name = "Transparent";
        break;
    case DragCase::TransparentKeptAbove:
        name = "TransparentKeptAbove";
        break;
    }
    return info.param.grip == Grip::OnePixelBar ? name + "OnAOnePixelBar" : name;
}

INSTANTIATE_TEST_SUITE_P(States, DragTest,
                         ::testing::Values(DragParam{DragCase::Windowed, Grip::TitleStrip},
                                           DragParam{DragCase::Transparent, Grip::TitleStrip},
                                           DragParam{DragCase::TransparentKeptAbove,
                                                     Grip::TitleStrip},
                                           DragParam{DragCase::Windowed, Grip::OnePixelBar},
                                           DragParam{DragCase::Transparent, Grip::OnePixelBar}),
                         dragName);

// ---- The close request of task bars and pagers ---------------------------------------------

TEST_F(DesktopTest, ACloseRequestClosesTheReticleAndThenTheMainWindowEndsTheProgram)
{
    // As a task bar sends it (wmctrl -c: _NET_CLOSE_WINDOW); wlroots' X
    // window manager leaves it to the program.
    ASSERT_TRUE(open(kCroceRossa));
    const XId reticle = driver_->window();
    ASSERT_TRUE(session_->requestClose(reticle));
    EXPECT_TRUE(waitUntil([&] { return !windowExists(x_, reticle); }))
        << "the reticle is still there on " << desktop();
    EXPECT_FALSE(session_->process().exitStatus()) << "the program ended with the main window open";
    ASSERT_TRUE(session_->requestClose(session_->mainWindow()));
    const auto status = session_->process().waitForExit(kDefaultWait);
    ASSERT_TRUE(status) << "the program still runs on " << desktop();
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 0);
}

// ---- "X" -----------------------------------------------------------------------------------

TEST_F(DesktopTest, XInTheTransparentStateEndsTheProgramWithStatusZero)
{
    ASSERT_TRUE(open(kPunto));
    ASSERT_TRUE(toggleTo(true));
    ASSERT_TRUE(driver_->clickElement("Label2"));
    const auto status = session_->process().waitForExit(kDefaultWait);
    ASSERT_TRUE(status) << "the program still runs on " << desktop();
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 0);
}

} // namespace
} // namespace zentaro::x11test
