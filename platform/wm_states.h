// The window manager states (EWMH _NET_WM_STATE) of a top-level window that
// the user sets from the window manager's menu and that a frame change must
// keep.
#pragma once

namespace zentaro::platform {

struct WmStates
{
    bool above = false;
    bool below = false;
    bool sticky = false;
    bool maximizedHorizontally = false;
    bool maximizedVertically = false;

    bool maximized() const { return maximizedHorizontally || maximizedVertically; }
    bool operator==(const WmStates&) const = default;
};

} // namespace zentaro::platform
