// The window manager that has the screen, learnt once when it takes it and
// again only when another one does: no round trip on a toggle asks for it.
#pragma once

#include "platform/window_manager.h"

namespace zentaro::platform {

/// The window manager as the program knows it now. The first call learns it
/// (two round trips) and starts watching the root window; it is learnt again
/// after a window manager announces a change: a new owner of WM_S0 or
/// _NET_WM_CM_S0 (their MANAGER message, ICCCM 2.8), a change of the root's
/// _NET_SUPPORTED or _NET_SUPPORTING_WM_CHECK, or the end of the window that
/// owned the selection or named the window manager. Off X11: none runs.
/// Logged under zentaro.session whenever it is learnt.
const WindowManager& knownWindowManager();

} // namespace zentaro::platform
