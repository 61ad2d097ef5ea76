// What the program must know of particular window managers, each answer in
// one place with its reason and where it was seen. Pure: the window
// manager is named by what it announces (_NET_WM_NAME of its
// _NET_SUPPORTING_WM_CHECK window).
#pragma once

#include <string_view>

namespace zentaro::platform {

/// Whether the window manager stacks a window the user keeps above others
/// over a focused full-screen window, so that a frameless reticle can stay
/// managed there. Mutter (and GNOME Shell) and muffin have no full-screen
/// layer, and xfwm4 puts "above" over it (Debian 12 and 13 alike); openbox,
/// KWin, IceWM and marco stack a focused full-screen window over every
/// managed one, and the wlroots compositors ignore "above" from X11 clients:
/// there the reticle leaves the window manager while frameless. Mutter 43
/// and muffin would also draw a shadow around a shaped window that they do
/// not manage (they read no _GTK_FRAME_EXTENTS of it).
bool keepsAboveWindowsOverFullScreen(std::string_view windowManagerName);

/// Whether the compositor shows an X window's own pixels outside its
/// bounding shape, so that a shaped window must paint them transparent
/// through a visual with alpha. wlroots' X window manager ("wlroots wm", for
/// sway and labwc) hands the compositor XWayland's buffer of the whole
/// window, which it draws as it is: it reads no X Shape (wlroots 0.15 in
/// Debian 12, 0.18 in Debian 13). Mutter and KWin apply the shape
/// themselves, and on X11 the X server does.
bool showsPixelsOutsideTheShape(std::string_view windowManagerName);

/// Whether the window manager's compositor may go on drawing a shadow around
/// a window that has lost its frame, although the window is shaped, until
/// the window's opacity changes (x11::restateOpacity). Seen with marco
/// 1.26.1 (Debian 12) and 1.26.2 (Debian 13); 1.28 has the same code. Its
/// compositor (MATE; src/compositor/compositor-xrender.c) decides whether a
/// window has a shadow (window_has_shadow, which gives none to a shaped
/// window) when the window appears on the root: add_win, at the
/// ReparentNotify that takes the client out of its frame, reads the shape
/// the X server has at that moment.
/// The program sets the shape right after asking for the frame to go, and
/// now and then marco takes the client out before the shape arrives; the
/// ShapeNotify then only records the shape (process_shape), and the shadow
/// made at the next configure or damage of the window is drawn from then on.
/// A change of _NET_WM_WINDOW_TYPE decides again but keeps drawing the
/// shadow already made, without repainting; a change of
/// _NET_WM_WINDOW_OPACITY decides again, drops the shadow and repaints the
/// area it covered (process_property_notify).
bool keepsShadowDecidedBeforeShape(std::string_view windowManagerName);

} // namespace zentaro::platform
