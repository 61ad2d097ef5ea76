// The close request that pagers, task bars and `wmctrl -c` send for a
// window (_NET_CLOSE_WINDOW, EWMH: a client message to the root window
// naming the window), honoured by the program itself where the window
// manager does not.
//
// A window manager that closes windows on that request lists
// _NET_CLOSE_WINDOW in its _NET_SUPPORTED, and asks the window to close
// (WM_DELETE_WINDOW) itself. wlroots' X window manager, which runs
// XWayland for sway and labwc, neither lists nor handles it (xwayland/xwm.c
// knows no such atom; wlroots 0.15 in Debian 12, 0.18 in Debian 13): there
// the request would do nothing, so the program closes the named window as
// that window manager's own close button would.
#pragma once

namespace zentaro::platform {

/// Starts watching the root window for close requests naming one of the
/// application's top-level windows. Call once, after QApplication is made;
/// does nothing where the program does not run on X11.
void honourCloseRequests();

} // namespace zentaro::platform
