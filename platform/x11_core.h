// The one way to the X server inside platform/: the connection Qt's xcb
// platform holds, atoms, properties and client messages. Only platform/'s
// own files include this; the rest of the program never sees xcb.
//
// Off X11 (the offscreen platform of the tests, or a Wayland platform)
// connection() is nullptr, and every caller does nothing.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

class QWidget;

namespace zentaro::platform::x11::core {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
/// An xcb reply, freed as xcb asks.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

/// The X connection when the windows are X windows (the xcb platform), or
/// nullptr. The offscreen platform may hold an X display of its own for
/// OpenGL, but its windows are none of that server's.
xcb_connection_t* connection();

/// The window's native id, or 0 while it has none (no native id is made
/// here: that would create the native window).
xcb_window_t nativeId(const QWidget& window);

/// A top-level widget's window on the X server: the connection and its
/// native id. Empty off X11 and while the widget has no native window yet.
struct WindowRef
{
    xcb_connection_t* c = nullptr;
    xcb_window_t id = 0;
    explicit operator bool() const { return c != nullptr && id != 0; }
};
WindowRef windowOf(const QWidget& window);

/// The first screen's root window: the program's windows are all there, as
/// Qt has them on one X server.
xcb_window_t rootWindow(xcb_connection_t* c);

/// Every atom platform/ uses. The table is interned once per application,
/// all names in one round trip, and kept for the application's life (atoms
/// never change on an X server).
enum class Atom : std::size_t
{
    WmS0,
    NetWmCmS0,
    Manager,
    WmState,
    NetSupported,
    NetSupportingWmCheck,
    NetWmName,
    Utf8String,
    NetWmState,
    NetWmStateAbove,
    NetWmStateBelow,
    NetWmStateSticky,
    NetWmStateMaximizedHorz,
    NetWmStateMaximizedVert,
    NetWmStateFullscreen,
    NetFrameExtents,
    NetWmMoveResize,
    NetMoveResizeWindow,
    NetActiveWindow,
    NetRequestFrameExtents,
    NetRestackWindow,
    NetWmDesktop,
    WmChangeState,
    KdeWmChangeState,
    NetCloseWindow,
    NetWmWindowOpacity,
    NetWmWindowType,
    NetWmWindowTypeUtility,
    GtkFrameExtents,
    ComptonShadow,
    Count
};
inline constexpr std::array<const char*, static_cast<std::size_t>(Atom::Count)> kAtomNames = {
    "WM_S0",
    "_NET_WM_CM_S0",
    "MANAGER",
    "WM_STATE",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_BELOW",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_MOVERESIZE",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_ACTIVE_WINDOW",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_RESTACK_WINDOW",
    "_NET_WM_DESKTOP",
    "WM_CHANGE_STATE",
    "_KDE_WM_CHANGE_STATE",
    "_NET_CLOSE_WINDOW",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_GTK_FRAME_EXTENTS",
    "_COMPTON_SHADOW",
};

/// The interned atoms, indexed by Atom.
class AtomTable
{
public:
    xcb_atom_t operator[](Atom a) const { return atoms_[static_cast<std::size_t>(a)]; }
    std::array<xcb_atom_t, kAtomNames.size()> atoms_{};
};
/// The table of the program's X server (every atom XCB_ATOM_NONE off X11).
const AtomTable& atomTable();
/// The atom `a` on the program's X server (XCB_ATOM_NONE off X11).
inline xcb_atom_t atom(Atom a)
{
    return atomTable()[a];
}

/// A property's value, up to `maxWords` 32-bit words; empty on no reply.
Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, std::uint32_t maxWords);
/// A format-32 property's words (atoms, windows, cardinals); empty for a
/// missing property or another format.
std::span<const std::uint32_t> words(const Reply<xcb_get_property_reply_t>& reply);

/// Sends the client message of format 32 about `window` to the root, where
/// window managers listen for requests (EWMH), and flushes.
void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                const std::array<std::uint32_t, 5>& data);

} // namespace zentaro::platform::x11::core
