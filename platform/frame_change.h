// What a change of a top-level window's frame must carry over: the window
// manager states the user set, and the client geometry the window manager
// may disturb while it adds or removes its decorations.
#pragma once

#include "platform/wm_states.h"

#include <QRect>
#include <Qt>

#include <optional>

namespace zentaro::platform {

/// Qt's flags for `flags` shown with or without the window manager's frame.
/// Qt rewrites "above" and "below" from its stacking hints whenever the flags
/// change, so the hints here follow what the window manager has now
/// (`states`), not what the program once asked for.
Qt::WindowFlags flagsForFrame(Qt::WindowFlags flags, bool framed, const WmStates& states);

/// What a window has when its frame is to change.
struct FrameChangeFacts
{
    bool framed = false; ///< the frame wanted: with (true) or without
    WmStates states;     ///< the window manager's states of the window now
    /// The client rectangle (device pixels, root coordinates) now; nothing
    /// off X11 or before the window has a native window.
    std::optional<QRect> client;
    bool windowManagerRuns = false;
    /// Whether this window manager stacks a window kept above over a focused
    /// full-screen window (keepsAboveWindowsOverFullScreen).
    bool keepsAboveOverFullScreen = false;
};

/// How the frame changes.
enum class FrameRoute
{
    /// The window manager adds or removes its frame (Qt's flags change).
    ChangeFrame,
    /// The window leaves the window manager (withdrawn, then mapped
    /// override-redirect where it is): the only way to keep a window above a
    /// focused full-screen one where the window manager stacks that over
    /// every window it manages.
    LeaveWindowManager,
    /// The window that left comes back to the window manager, framed.
    ReturnToWindowManager,
};

/// What to do for one frame change.
struct FramePlan
{
    FrameRoute route = FrameRoute::ChangeFrame;
    /// Ask the window manager to drop the maximised states first: a
    /// maximised client without its frame would move into the title bar's
    /// place.
    bool leaveMaximized = false;
    /// Hold the client at FrameChangeFacts::client while the window manager
    /// answers (see FrameHold).
    bool hold = false;
    /// Ask for the maximised states again once the hold is over: asked for
    /// together with the frame, Mutter places the client as if it had no
    /// frame yet.
    bool maximizeAfterHold = false;

    bool operator==(const FramePlan&) const = default;
};

/// The decisions of a window's frame changes, one after the other. Keeps
/// what one change leaves for the next: whether the window is outside the
/// window manager, and where a window that left the maximised state was, so
/// that it comes back maximised only when the user has not moved it since.
/// Pure: the caller reads the facts and carries the plan out.
class FramePlanner
{
public:
    FramePlan plan(const FrameChangeFacts& facts);
    /// Whether the last plan took the window out of the window manager.
    bool isUnmanaged() const { return unmanaged_; }

private:
    bool maximizeIfStillAt(const std::optional<QRect>& client);

    bool unmanaged_ = false;
    std::optional<QRect> leftMaximizedAt_;
};

/// Holds a window's client rectangle (in device pixels on the root window)
/// against the window manager's answers to a frame change, for a bounded
/// number of requests. Some window managers keep the frame's outer rectangle
/// when decorations go and give it to the client, or place the client under
/// a frame that is still there; the hold states the client rectangle again
/// until the window manager has answered and the client is where it was.
class FrameHold
{
public:
    /// Requests after the first one before the hold gives up: a window
    /// manager that keeps overriding the request is not fought forever.
    static constexpr int kMaxRequests = 4;

    enum class Step
    {
        Wait,    ///< the client is in place or on its way, the window manager has not answered yet
        Request, ///< ask for the target rectangle again
        RequestAside, ///< ask for aside(), then at once for the target rectangle
        Done,         ///< the hold is over
    };

    /// Starts holding `target` while the frame goes (`framed` false) or
    /// comes back (true).
    void start(QRect target, bool framed);
    /// Ends the hold: the user took the window, or the bound has passed.
    void stop();
    bool isHolding() const { return holding_; }
    QRect target() const { return target_; }

    /// The window manager has acted on the frame change: it reparented the
    /// client.
    void noteAnswer() { answered_ = true; }
    /// The window manager announced frame extents, which `showAFrame` or
    /// not. They answer the frame change only when they show the frame as
    /// asked: a window manager also announces the extents of the frame that
    /// is still there, as Mutter 48 under Wayland does now and then while it
    /// takes the window out of the maximised state, before it removes the
    /// frame (its frames' borders come from a separate client, later).
    void noteFrameExtents(bool showAFrame) { answered_ = answered_ || showAFrame == framed_; }
    /// What to do now that the client's rectangle is `current` (as the X
    /// server has it). `reported` is the rectangle the window manager says
    /// it gave the client, when the event was its synthetic ConfigureNotify.
    /// A window manager that reports the target while the client is
    /// elsewhere takes a request for the target for one that changes
    /// nothing (see aside()).
    Step check(QRect current, std::optional<QRect> reported = std::nullopt);

    /// The rectangle asked for once before the target when the window
    /// manager believes the client is already at the target: one device
    /// pixel above it, as large.
    ///
    /// Mutter 48 on X11 (Debian 13) remembers the client's position inside
    /// its frame and, when it removes the frame, puts the client at the
    /// frame's origin without updating that record; it then compares the
    /// client position asked for on the root window with the old position
    /// inside the frame. Its frames come from a separate client that
    /// announces their borders later, so a window that leaves the maximised
    /// state and its frame at once keeps the maximised client's place inside
    /// the frame (0 px left, the title bar's height down); when the frame lay
    /// at the root's origin, the client's place on the root is the same
    /// numbers, and Mutter grants the size but leaves the client at the
    /// frame's origin, reporting the target. A request for another position
    /// first makes it move the client for real. Mutter 43 (Debian 12)
    /// computes the unmaximised frame's borders itself at once, so the two
    /// positions differ there.
    QRect aside() const { return target_.translated(0, -1); }

private:
    QRect target_;
    bool framed_ = false;
    bool holding_ = false;
    bool answered_ = false;
    bool steppedAside_ = false;
    int requests_ = 0;
};

} // namespace zentaro::platform
