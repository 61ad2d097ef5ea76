/*
 * Answers the workaround questions that only a window manager's name decides: one prefix test over
 * a short list and two exact comparisons, each giving false for any name it does not match.
 */
#include "platform/window_manager_quirks.h"

#include <array>

namespace zentaro::platform {

bool keepsAboveWindowsOverFullScreen(std::string_view windowManagerName)
{
    // "Mutter", "Mutter (Muffin)", "GNOME Shell", "Xfwm4".
    constexpr std::array<std::string_view, 3> kPrefixes = {"Mutter", "GNOME Shell", "Xfwm4"};
    for (const std::string_view prefix : kPrefixes) {
        // A prefix test, so any longer name that begins with a listed one also matches.
        if (windowManagerName.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

bool showsPixelsOutsideTheShape(std::string_view windowManagerName)
{
    return windowManagerName == "wlroots wm";
}

bool keepsShadowDecidedBeforeShape(std::string_view windowManagerName)
{
    return windowManagerName == "Metacity (Marco)";
}

} // namespace zentaro::platform
