// Where a window goes when the monitors change: back whole onto the nearest
// remaining monitor when it lies on none, nowhere when it is still on one.
#include "platform/screen_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace zentaro::platform {
namespace {

// Two monitors side by side, as a laptop's and an external one.
const QRect kLaptop(0, 0, 1280, 800);
const QRect kExternal(1280, 0, 1920, 1080);

struct PlacementCase
{
    const char* name;
    QRect window;
    std::vector<QRect> before;
    std::vector<QRect> after;
    std::optional<QRect> expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PlacementTest, WindowGoesWhereExpected)
{
    const PlacementCase& c = GetParam();
    QRegion before;
    for (const QRect& r : c.before) {
        before += r;
    }
    EXPECT_EQ(placeAfterMonitorChange(c.window, before, c.after), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, PlacementTest,
    ::testing::Values(
        // The external monitor unplugged: its window comes to the laptop's
        // right edge, at the same height.
        PlacementCase{"MonitorGoes",
                      QRect(1600, 300, 500, 400),
                      {kLaptop, kExternal},
                      {kLaptop},
                      QRect(780, 300, 500, 400)},
        // Below the laptop's bottom as well: into its corner.
        PlacementCase{"MonitorGoesWindowLow",
                      QRect(2000, 900, 500, 150),
                      {kLaptop, kExternal},
                      {kLaptop},
                      QRect(780, 650, 500, 150)},
        // A window on the monitor that stays does not move.
        PlacementCase{"WindowOnTheRemainingMonitor",
                      QRect(100, 100, 500, 400),
                      {kLaptop, kExternal},
                      {kLaptop},
                      {}},
        // Across both monitors, partly on the one that stays: the part
        // that went comes back too, by the least move.
        PlacementCase{"AcrossBothMonitors",
                      QRect(1000, 100, 500, 400),
                      {kLaptop, kExternal},
                      {kLaptop},
                      QRect(780, 100, 500, 400)},
        // A VNC screen shrinking from 1600x1000 to 800x600: a window in the
        // part that went comes back into the corner that remains.
        PlacementCase{"ScreenShrinks",
                      QRect(1000, 700, 300, 200),
                      {QRect(0, 0, 1600, 1000)},
                      {QRect(0, 0, 800, 600)},
                      QRect(500, 400, 300, 200)},
        // A window the user had put partly off the screen, still partly on
        // it: left where it is.
        PlacementCase{"PartlyOffBeforeAndStillShowing",
                      QRect(-100, 100, 300, 200),
                      {kLaptop, kExternal},
                      {kLaptop},
                      {}},
        // Partly off before and now off altogether: it comes back.
        PlacementCase{"PartlyOffBeforeAndNowGone",
                      QRect(3100, 100, 300, 200),
                      {kLaptop, kExternal},
                      {kLaptop},
                      QRect(980, 100, 300, 200)},
        // Larger than the monitor that remains: its top-left corner shows.
        PlacementCase{"LargerThanTheMonitor",
                      QRect(1400, 100, 1500, 900),
                      {kLaptop, kExternal},
                      {kLaptop},
                      QRect(0, 0, 1500, 900)},
        // Of two remaining monitors, the nearer one takes it.
        PlacementCase{"NearestOfTwo",
                      QRect(100, 1300, 200, 100),
                      {kLaptop, kExternal, QRect(0, 1080, 1280, 400)},
                      {kLaptop, kExternal},
                      QRect(100, 700, 200, 100)},
        // No monitor at all (a server between two configurations): nothing.
        PlacementCase{"NoMonitors", QRect(100, 100, 200, 100), {kLaptop}, {}, {}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

} // namespace
} // namespace zentaro::platform
