// Which window managers keep a kept-above window over a focused full-screen
// one, whose compositors show the pixels outside a window's shape, and whose
// keep a shadow decided before the shape, by the names they announce on
// Debian 12 and 13.
#include "platform/window_manager_quirks.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zentaro::platform {
namespace {

struct NameCase
{
    std::string_view name;
    bool keepsAbove;
    bool showsOutsideShape = false;
    bool keepsEarlyShadow = false;
};

class KeepsAboveTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(KeepsAboveTest, ByTheAnnouncedName)
{
    EXPECT_EQ(keepsAboveWindowsOverFullScreen(GetParam().name), GetParam().keepsAbove)
        << GetParam().name;
    EXPECT_EQ(showsPixelsOutsideTheShape(GetParam().name), GetParam().showsOutsideShape)
        << GetParam().name;
    EXPECT_EQ(keepsShadowDecidedBeforeShape(GetParam().name), GetParam().keepsEarlyShadow)
        << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Announced, KeepsAboveTest,
                         testing::Values(NameCase{"Mutter", true},
                                         NameCase{"Mutter (Muffin)", true},
                                         NameCase{"GNOME Shell", true}, NameCase{"Xfwm4", true},
                                         NameCase{"Openbox", false}, NameCase{"KWin", false},
                                         NameCase{"IceWM 3.3.1 (Linux 6.1.0/x86_64)", false},
                                         NameCase{"Metacity (Marco)", false, false, true},
                                         // Names the index does not know: the way that
                                         // works on most (GNOME Flashback, fluxbox).
                                         NameCase{"Metacity", false}, NameCase{"Fluxbox", false},
                                         // sway and labwc under XWayland.
                                         NameCase{"wlroots wm", false, true},
                                         // Announcing nothing: the way that works everywhere.
                                         NameCase{"", false}));

} // namespace
} // namespace zentaro::platform
