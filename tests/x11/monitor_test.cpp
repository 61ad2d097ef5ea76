// Reticle windows when a monitor goes away or the screen shrinks, on TigerVNC's
// X server (a VNC server resizes its screen to its viewer's window, and RandR
// monitors come and go): a reticle that no longer lies on any monitor comes
// back whole onto the one that remains, in its state; one still on a monitor
// does not move. Run with scripts/x11-session.sh --server xvnc; elsewhere
// (Xvfb's screen cannot change) the tests are skipped.
#include "child_process.h"
#include "pointer.h"
#include "regions.h"
#include "reticle_driver.h"
#include "reticle_host_process.h"
#include "session_facts.h"
#include "wait.h"
#include "window_query.h"
#include "x_connection.h"

#include "designs/designs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentaro::x11test {
namespace {

/// The session's screen (scripts/x11-session.sh), and the output Xvnc shows
/// it through.
constexpr QSize kSessionScreen(1920, 1200);
constexpr const char* kOutput = "VNC-0";
/// The screen shrunk, as for a viewer's smaller window (one of Xvnc's modes).
constexpr QSize kShrunkScreen(800, 600);
/// Two monitors side by side over the session's screen; the right one goes.
const QRect kLeftMonitor(0, 0, 960, 1200);
const QRect kRightMonitor(960, 0, 960, 1200);
constexpr const char* kLeftName = "zentaro-left";
constexpr const char* kRightName = "zentaro-right";

/// Where the test puts the reticle that the change leaves off every monitor,
/// and the one that stays (client origins).
constexpr QPoint kOffOrigin(1300, 700);
constexpr QPoint kStayingOrigin(60, 80);

/// Whether the session's window manager leaves a window that is still on
/// the screen where it is when the screen changes: openbox does, and so does
/// no window manager at all; Mutter scales every window's place to a screen
/// of another size.
bool windowManagerKeepsWindowsOnTheScreen()
{
    const std::string name = sessionFacts().desktop;
    return name == "openbox" || name == "none";
}

::testing::AssertionResult xrandr(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"xrandr"};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto status = runToEnd(argv, kDefaultWait);
    if (!status || !status->isSuccess()) {
        std::string line;
        for (const std::string& a : argv) {
            line += a + " ";
        }
        return ::testing::AssertionFailure() << line << "failed";
    }
    return ::testing::AssertionSuccess();
}

/// xrandr's --setmonitor geometry, "w/mmwxh/mmh+x+y" (96 dpi).
std::string monitorGeometry(const QRect& r)
{
    const auto millimetres = [](int pixels) { return std::to_string(pixels * 254 / 960); };
    return std::to_string(r.width()) + "/" + millimetres(r.width()) + "x" +
           std::to_string(r.height()) + "/" + millimetres(r.height()) + "+" +
           std::to_string(r.x()) + "+" + std::to_string(r.y());
}

/// The screen as the session made it: full size, its output's own monitor.
void restoreScreen()
{
    // Either monitor may be missing: their removal may fail.
    runToEnd({"xrandr", "--delmonitor", kRightName}, kDefaultWait);
    runToEnd({"xrandr", "--delmonitor", kLeftName}, kDefaultWait);
    runToEnd(
        {"xrandr", "-s",
         std::to_string(kSessionScreen.width()) + "x" + std::to_string(kSessionScreen.height())},
        kDefaultWait);
}

enum class State
{
    Windowed,
    Transparent,
    /// Transparent and kept above: where the window manager would put a
    /// focused full-screen window over it, the program shows it outside the
    /// window manager, and no window manager moves it.
    TransparentKeptAbove,
};

enum class Change
{
    ScreenShrinks,
    MonitorGoes,
};

struct MonitorCase
{
    const char* name;
    State state;
    Change change;
};

void PrintTo(const MonitorCase& c, std::ostream* out)
{
    *out << c.name;
}

class MonitorTest : public ::testing::TestWithParam<MonitorCase>
{
protected:
    void SetUp() override
    {
        if (sessionFacts().server != "xvnc") {
            GTEST_SKIP() << "the X server's screen cannot change (run under Xvnc)";
        }
        restoreScreen();
        ASSERT_EQ(QSize(x_.screenWidth(), x_.screenHeight()), kSessionScreen);
        if (GetParam().change == Change::MonitorGoes) {
            // The left monitor takes the output; the right one is a monitor
            // of its own, as a second screen's.
            ASSERT_TRUE(
                xrandr({"--setmonitor", kLeftName, monitorGeometry(kLeftMonitor), kOutput}));
            ASSERT_TRUE(
                xrandr({"--setmonitor", kRightName, monitorGeometry(kRightMonitor), "none"}));
        }
        host_ = std::make_unique<ReticleHostProcess>(
            x_, HostOptions{{std::string(designs::croceRossa().windowName),
                             std::string(designs::punto().windowName)},
                            false,
                            {}});
        ASSERT_TRUE(host_->waitUntilShown());
        moved_.emplace(x_, *host_, designs::croceRossa());
        staying_.emplace(x_, *host_, designs::punto());
    }

    void TearDown() override
    {
        moved_.reset();
        staying_.reset();
        host_.reset();
        restoreScreen();
    }

    /// The area that remains once the change is made.
    QRect remaining() const
    {
        return GetParam().change == Change::ScreenShrinks ? QRect(QPoint(0, 0), kShrunkScreen)
                                                          : kLeftMonitor;
    }

    ::testing::AssertionResult makeTheChange()
    {
        if (GetParam().change == Change::ScreenShrinks) {
            return xrandr({"-s", std::to_string(kShrunkScreen.width()) + "x" +
                                     std::to_string(kShrunkScreen.height())});
        }
        return xrandr({"--delmonitor", kRightName});
    }

    /// The window with the frame the window manager draws around it in the
    /// windowed state (_NET_FRAME_EXTENTS: without the invisible borders
    /// some frames have for resizing), as the X server has it.
    std::optional<QRect> outerRect(ReticleDriver& driver, bool transparent)
    {
        const auto origin = driver.origin();
        const auto size = driver.size();
        if (!origin || !size) {
            return std::nullopt;
        }
        // Mutter leaves the extents as they were once the frame has gone.
        const QMargins frame =
            transparent ? QMargins() : frameExtents(x_, driver.window()).value_or(QMargins());
        return QRect(*origin, *size).marginsAdded(frame);
    }

    /// Whether the window shows the state: only the elements and no frame
    /// window around it, or whole and framed. The frame is judged from the
    /// X server's windows, not from _NET_FRAME_EXTENTS, which Mutter leaves
    /// as they were when the frame goes.
    bool showsState(ReticleDriver& driver, bool transparent)
    {
        const auto size = driver.size();
        const auto shape = boundingShape(x_, driver.window());
        const auto frame = frameMargins(x_, driver.window());
        if (!size || !shape || !frame) {
            return false;
        }
        if (transparent) {
            return shape->shaped &&
                   samePixels(shape->region, driver.geometry().transparentRegion(*size)) &&
                   frame->isNull();
        }
        return samePixels(shape->region, QRect(QPoint(0, 0), *size)) &&
               (!windowManagerRunning(x_) || !frame->isNull());
    }

    /// Clicks the toggle label and waits until the window shows the state
    /// it leads to with its client at `origin`.
    ::testing::AssertionResult toggle(ReticleDriver& driver, bool toTransparent, QPoint origin)
    {
        if (auto clicked = driver.clickElement("Label1"); !clicked) {
            return clicked;
        }
        if (!holdsOnceWindowManagerIsDone(x_, [&] {
                return driver.origin() == origin && showsState(driver, toTransparent);
            })) {
            return ::testing::AssertionFailure()
                   << "not " << (toTransparent ? "transparent" : "windowed") << " at "
                   << toString(std::optional(origin)) << "; " << driver.describeState();
        }
        return ::testing::AssertionSuccess();
    }

    XConnection x_;
    std::unique_ptr<ReticleHostProcess> host_;
    std::optional<ReticleDriver> moved_;
    std::optional<ReticleDriver> staying_;
};

/// Asks for `window`'s client area at `clientOrigin` and waits until it is
/// there.
::testing::AssertionResult placeClient(XConnection& x, ReticleDriver& driver, QPoint clientOrigin)
{
    if (!runXdotool({"windowmove", std::to_string(driver.window()),
                     std::to_string(clientOrigin.x()), std::to_string(clientOrigin.y())})) {
        return ::testing::AssertionFailure() << "xdotool windowmove failed";
    }
    if (!holdsOnceWindowManagerIsDone(x, [&] { return driver.origin() == clientOrigin; })) {
        return ::testing::AssertionFailure()
               << "not placed at " << toString(std::optional(clientOrigin)) << "; "
               << driver.describeState();
    }
    return ::testing::AssertionSuccess();
}

TEST_P(MonitorTest, AReticleLeftOffEveryMonitorComesBackWholeInItsState)
{
    const MonitorCase& c = GetParam();
    const bool transparent = c.state != State::Windowed;
    ASSERT_TRUE(placeClient(x_, *staying_, kStayingOrigin));
    ASSERT_TRUE(placeClient(x_, *moved_, kOffOrigin));
    if (c.state == State::TransparentKeptAbove) {
        if (!windowManagerRunning(x_)) {
            GTEST_SKIP() << "\"above\" needs a window manager";
        }
        const auto status =
            runToEnd({"wmctrl", "-i", "-r", std::to_string(moved_->window()), "-b", "add,above"},
                     kDefaultWait);
        ASSERT_TRUE(status && status->isSuccess()) << "wmctrl failed";
        ASSERT_TRUE(waitUntil([&] {
            const auto states =
                cardinalProperty(x_, moved_->window(), "_NET_WM_STATE", x_.atom("ATOM"));
            return std::find(states.begin(), states.end(), x_.atom("_NET_WM_STATE_ABOVE")) !=
                   states.end();
        })) << "the window manager did not take \"above\"";
    }
    if (transparent) {
        ASSERT_TRUE(toggle(*moved_, true, kOffOrigin));
    }
    const bool unmanaged = isOverrideRedirect(x_, moved_->window());
    const auto staying = staying_->origin();
    ASSERT_TRUE(staying);

    ASSERT_TRUE(makeTheChange());
    if (c.change == Change::ScreenShrinks) {
        // Mutter on X11 applies its own monitor configuration anew at once:
        // the screen is its former size again once it is done.
        ASSERT_TRUE(windowManagerRoundTrip(x_) && windowManagerRoundTrip(x_));
        if (windowSize(x_, x_.root()) != kShrunkScreen) {
            GTEST_SKIP() << "the window manager set the screen's size back to "
                         << toString(windowSize(x_, x_.root()));
        }
    }
    std::optional<QRect> outer;
    const bool back = holdsOnceWindowManagerIsDone(x_, [&] {
        outer = outerRect(*moved_, transparent);
        return outer && remaining().contains(*outer) && showsState(*moved_, transparent);
    });
    ASSERT_TRUE(back) << c.name << ": the reticle is at " << toString(moved_->origin())
                      << " with its frame " << (outer ? describe(QRegion(*outer)) : "unknown")
                      << ", not within " << describe(QRegion(remaining())) << "; "
                      << moved_->describeState();
    // In its state (judged above) where it came to; unmanaged still (kept
    // above over a full-screen window) where it was.
    const QPoint cameTo = *moved_->origin();
    EXPECT_EQ(isOverrideRedirect(x_, moved_->window()), unmanaged);
    // The reticle that was on the remaining monitor did not move, where the
    // window manager leaves such windows alone.
    if (windowManagerKeepsWindowsOnTheScreen()) {
        EXPECT_EQ(staying_->origin(), staying);
    }
    // The place it came to is its own now: both toggles keep it. In front
    // first: on the shrunk screen the other reticle may cover its strip.
    if (!unmanaged) {
        const auto status =
            runToEnd({"wmctrl", "-i", "-a", std::to_string(moved_->window())}, kDefaultWait);
        ASSERT_TRUE(status && status->isSuccess()) << "wmctrl failed";
    }
    ASSERT_TRUE(toggle(*moved_, !transparent, cameTo));
    ASSERT_TRUE(toggle(*moved_, transparent, cameTo));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MonitorTest,
    ::testing::Values(
        MonitorCase{"ScreenShrinksWindowed", State::Windowed, Change::ScreenShrinks},
        MonitorCase{"ScreenShrinksTransparent", State::Transparent, Change::ScreenShrinks},
        MonitorCase{"ScreenShrinksTransparentKeptAbove", State::TransparentKeptAbove,
                    Change::ScreenShrinks},
        MonitorCase{"MonitorGoesWindowed", State::Windowed, Change::MonitorGoes},
        MonitorCase{"MonitorGoesTransparent", State::Transparent, Change::MonitorGoes},
        MonitorCase{"MonitorGoesTransparentKeptAbove", State::TransparentKeptAbove,
                    Change::MonitorGoes}),
    [](const ::testing::TestParamInfo<MonitorCase>& info) { return info.param.name; });

} // namespace
} // namespace zentaro::x11test
