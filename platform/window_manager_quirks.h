// The index of every window-manager workaround in platform/: which window
// manager (or condition) needs it, what the program does, where that lives,
// how the program knows (what the window manager announces or answers, or
// its name as the last resort) and the releases it was seen on. The
// functions below are the only decisions by name; a window manager they do
// not know gets the way that works on most.
#pragma once

#include <array>
#include <string_view>

namespace zentaro::platform {

/// One workaround.
struct Quirk
{
    std::string_view windowManager; ///< the window manager, or the condition
    std::string_view what;          ///< what it does, and what the program does about it
    std::string_view where;         ///< where the program's answer lives
    std::string_view knownBy;       ///< how the program tells: announced, answered or name
    std::string_view seenOn;        ///< releases seen on (Debian 12 / Debian 13)
};

inline constexpr std::array kQuirks = {
    Quirk{"Mutter, GNOME Shell, muffin, xfwm4",
          "stack \"above\" windows over a focused full-screen one (no full-screen layer, or "
          "theirs lies below): a kept-above frameless reticle stays managed; Mutter 43 and muffin "
          "would shadow a shaped window they do not manage",
          "keepsAboveWindowsOverFullScreen, FramePlanner::plan", "name",
          "Mutter 43.8 / 48; muffin 5.6 / 6.4; xfwm4 4.18 / 4.20"},
    Quirk{"any other stacking window manager (openbox, KWin, IceWM, marco, metacity, fluxbox)",
          "stacks a focused full-screen window over every managed one: a kept-above reticle "
          "leaves the window manager while frameless (withdrawn, shown override-redirect)",
          "FramePlanner::plan, FrameKeeper::leaveWindowManager", "default for an unknown name",
          "openbox 3.6.1; KWin 5.27 / 6.3; IceWM 3.3 / 3.7; marco 1.26; metacity 3.46; fluxbox "
          "1.3.5"},
    Quirk{"wlroots wm (sway, labwc under XWayland)",
          "its compositor draws the whole XWayland buffer, not the X Shape: the window gets a "
          "visual with alpha and paints outside the elements transparent",
          "showsPixelsOutsideTheShape, regionNeedsTransparentPixels", "name",
          "wlroots 0.15 / 0.18"},
    Quirk{"wlroots wm",
          "neither lists nor handles _NET_CLOSE_WINDOW: the program closes the window",
          "close_requests.cpp", "announced (_NET_SUPPORTED)", "wlroots 0.15 / 0.18"},
    Quirk{"XWayland 24.1 and later",
          "hands the compositor the input shape alone as the input region: the input shape is "
          "set with the bounding one",
          "x11::setShape", "always", "- / XWayland 24.1"},
    Quirk{"marco",
          "its compositor decides about a shadow when the client leaves its frame, from the shape "
          "of that moment, and a later shape does not drop it: the opacity is written again once "
          "the hold is over",
          "keepsShadowDecidedBeforeShape, FrameKeeper::finishHold", "name",
          "marco 1.26.1 / 1.26.2"},
    Quirk{"marco",
          "stops hearing of the shape of a window it lets go and reads it once, when the window "
          "comes onto the root: the shape is set before the withdrawal",
          "FrameKeeper::leaveWindowManager", "always", "marco 1.26.1 / 1.26.2"},
    Quirk{"metacity",
          "writes _NET_WM_STATE of an override-redirect window (skip-pager, skip-taskbar, sticky, "
          "no above): the kept states are written again, a bounded number of times",
          "FrameMachine::statesChanged", "answered (PropertyNotify of _NET_WM_STATE)",
          "metacity 3.46.1 / -"},
    Quirk{"fluxbox",
          "owns no WM_S0 selection: a window manager runs where the root's SubstructureRedirect "
          "is taken",
          "WindowManagerWatch (window_manager_watch.cpp)", "announced (root's event masks)",
          "fluxbox 1.3.5 / 1.3.7"},
    Quirk{"Mutter, IceWM, openbox (maximised)",
          "move the client when its frame goes or comes back: the client rectangle is stated "
          "again after each answer until in place, at most 4 times or 2 s",
          "FrameHold::check, FrameMachine",
          "answered (ConfigureNotify, ReparentNotify, "
          "_NET_FRAME_EXTENTS)",
          "Mutter 43 / 48; IceWM 3.3 / 3.7; openbox 3.6.1"},
    Quirk{"Mutter 48 on X11",
          "reports the target while the client lies at the frame's origin: one request aside, "
          "then the target",
          "FrameHold::aside", "answered (synthetic ConfigureNotify)", "- / Mutter 48"},
    Quirk{"Mutter 48 under Wayland",
          "announces the extents of the frame still there while leaving the maximised state: "
          "extents answer only when they show the frame as asked",
          "FrameHold::noteFrameExtents", "answered (_NET_FRAME_EXTENTS)", "- / Mutter 48"},
    Quirk{"Mutter 48 under Wayland",
          "puts the unmaximised place over the client rectangle now and then: a round trip "
          "before the rectangle is stated",
          "FrameKeeper::changeFrame (x11::sync)", "always", "- / Mutter 48"},
    Quirk{"Mutter",
          "clears the kept states when it lets an unmanaged window go: they are asked for again "
          "after the map",
          "FrameKeeper::returnToWindowManager", "always", "Mutter 43 / 48"},
    Quirk{"wlroots compositors, Mutter",
          "the wlroots ones give the keyboard focus to an override-redirect window of the normal "
          "type at its map, and Mutter stacks a utility one with the override-redirect windows: "
          "the unmanaged reticle is marked a utility window",
          "x11::markUtility, FrameKeeper::showUnmanaged", "always",
          "wlroots 0.15 / 0.18; Mutter 43 / 48"},
    Quirk{"window managers that place a window they take up",
          "would put the returning reticle at a place of their choosing: its position is marked "
          "the user's (WM_NORMAL_HINTS) before the map",
          "x11::markPositionUserSpecified, FrameKeeper::returnToWindowManager", "always", "all"},
    Quirk{"KWin",
          "decides on a decoration again when the shape goes: the frame is asked for before the "
          "shape is cleared",
          "FrameKeeper::showFramed", "always", "KWin 5.27 / 6.3"},
    Quirk{"any window manager with a maximised window",
          "a maximised client without its frame moves into the title bar's place: the maximised "
          "states go while frameless and come back if the window was not moved",
          "FramePlanner::plan", "announced (_NET_WM_STATE)", "all"},
    Quirk{"Mutter, xfwm4, picom",
          "shadow a frameless shaped window unless told: _GTK_FRAME_EXTENTS of 0 on the client, "
          "_COMPTON_SHADOW of 0 on the outermost window",
          "x11::setUnshadowed", "always", "Mutter 43 / 48; picom 10 / 12"},
    Quirk{"Qt (not a window manager)",
          "rewrites \"above\" and \"below\" from its flags at every change of them: the states "
          "are read first and carried into the flags",
          "flagsForFrame", "announced (_NET_WM_STATE)", "Qt 6.4 / 6.8"},
    Quirk{"openbox",
          "a press, motion and release within a millisecond: the release came before openbox "
          "began the move; the move is cancelled",
          "cancelSystemMove, MoveGesture", "answered (the release seen)", "openbox 3.6.1"},
};

/// Whether the window manager stacks a window the user keeps above others
/// over a focused full-screen window, so that a frameless reticle can stay
/// managed there (the first entry of kQuirks). Nothing it announces tells;
/// an unknown name gets false, the way that works on most.
bool keepsAboveWindowsOverFullScreen(std::string_view windowManagerName);

/// Whether the compositor shows an X window's own pixels outside its
/// bounding shape, so that a shaped window must paint them transparent
/// through a visual with alpha. wlroots' X window manager ("wlroots wm", for
/// sway and labwc) hands the compositor XWayland's buffer of the whole
/// window, which it draws as it is: it reads no X Shape. Mutter and KWin
/// apply the shape themselves, and on X11 the X server does.
bool showsPixelsOutsideTheShape(std::string_view windowManagerName);

/// Whether the window manager's compositor may go on drawing a shadow around
/// a window that has lost its frame, although the window is shaped, until
/// the window's opacity changes (x11::restateOpacity). marco's compositor
/// (src/compositor/compositor-xrender.c) decides whether a window has a
/// shadow (window_has_shadow, none for a shaped window) when the window
/// appears on the root: add_win, at the ReparentNotify that takes the client
/// out of its frame, reads the shape the X server has at that moment. The
/// program sets the shape right after asking for the frame to go, and now
/// and then marco takes the client out before the shape arrives; the
/// ShapeNotify then only records the shape (process_shape). A change of
/// _NET_WM_WINDOW_TYPE decides again but keeps drawing the shadow already
/// made; a change of _NET_WM_WINDOW_OPACITY decides again, drops the shadow
/// and repaints the area it covered (process_property_notify).
bool keepsShadowDecidedBeforeShape(std::string_view windowManagerName);

} // namespace zentaro::platform
