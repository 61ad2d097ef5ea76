// The window manager as the program knows it: what it announces on the root
// window, learnt once each time a window manager takes the screen (see
// WindowManagerWatch), and what is known of it by name alone (the quirks
// index, window_manager_quirks.h). Pure: no X11 here.
#pragma once

#include <string>

namespace zentaro::platform {

/// The EWMH hints and requests the window manager lists in _NET_SUPPORTED.
struct EwmhSupport
{
    bool wmState = false;      ///< _NET_WM_STATE at all
    bool above = false;        ///< _NET_WM_STATE_ABOVE
    bool below = false;        ///< _NET_WM_STATE_BELOW
    bool sticky = false;       ///< _NET_WM_STATE_STICKY
    bool maximized = false;    ///< both _NET_WM_STATE_MAXIMIZED_HORZ and _VERT
    bool fullScreen = false;   ///< _NET_WM_STATE_FULLSCREEN
    bool frameExtents = false; ///< _NET_FRAME_EXTENTS
    bool moveResize = false;   ///< _NET_WM_MOVERESIZE
    bool closeWindow = false;  ///< _NET_CLOSE_WINDOW

    bool operator==(const EwmhSupport&) const = default;
};

struct WindowManager
{
    /// A window manager redirects the root's children (it has selected
    /// SubstructureRedirect there), whether or not it owns WM_S0: fluxbox
    /// 1.3 takes no selection.
    bool runs = false;
    /// It owns the WM_S0 selection (ICCCM).
    bool ownsSelection = false;
    /// _NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK window; "" where it
    /// announces none (Mutter 43 on X11).
    std::string name;
    /// A compositing manager owns _NET_WM_CM_S0 (EWMH).
    bool composites = false;
    EwmhSupport supports;

    // Known by name alone, the last resort (window_manager_quirks.h); an
    // unknown window manager gets the way that works on most.
    /// It stacks a window kept above over a focused full-screen window, so a
    /// frameless kept-above reticle may stay managed there.
    bool keepsAboveOverFullScreen = false;
    /// Its compositor shows a shaped window's pixels outside the shape.
    bool showsPixelsOutsideTheShape = false;
    /// Its compositor keeps a shadow decided before a window's shape came.
    bool keepsShadowDecidedBeforeShape = false;

    /// The window manager that announces these, with what is known of its
    /// name filled in.
    static WindowManager fromAnnouncements(bool runs, bool ownsSelection, std::string name,
                                           bool composites, EwmhSupport supports);

    /// One line for the log: the name, what it announces and what the
    /// program does because of it.
    std::string describe() const;

    bool operator==(const WindowManager&) const = default;
};

} // namespace zentaro::platform
