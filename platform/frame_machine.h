// The frame change of one window, as one state machine: what the window
// waits for after each toggle, and what each answer of the window manager
// (or its silence) makes it do next. Pure: the caller (FrameKeeper) reads
// the X server, feeds the answers in and carries the actions out.
//
//                 toggle: ChangeFrame or Return, with a client rectangle
//   +---------+ ------------------------------------------------------> +---------+
//   | Settled |                                                          | Holding |
//   +---------+ <------------------------------------------------------ +---------+
//     |  ^        answered and in place, 4 requests spent, bound, press     ^
//     |  |                                                                   |
//     |  +--- toggle with no window manager or no native window              |
//     |                                                                      |
//     | toggle: frameless, kept above, and the window manager                | toggle: framed
//     | stacks a focused full-screen window over "above" ones                | (Return)
//     v                                                                      |
//   +-------------+  the window manager let it go, or bound   +-----------+  |
//   | Withdrawing | ----------------------------------------> | Unmanaged | -+
//   +-------------+                                           +-----------+
//         |   toggle: framed before it was let go (Return)        |  states rewritten by
//         +-------------------------------------------------------+  the window manager:
//                                     to Holding                      kept ones restated
//
// Settled: nothing awaited; the window is managed, framed or not.
// Holding: the frame changed; the client rectangle is stated again after
//   each answer until the window manager has answered and the client is in
//   place (FrameHold), for at most kHoldBoundMilliseconds.
// Withdrawing: withdrawn to leave the window manager; shown override-redirect
//   once the window manager has let it go, or after kWithdrawBoundMilliseconds.
// Unmanaged: shown override-redirect, in front of every managed window.
#pragma once

#include "platform/frame_change.h"
#include "platform/wm_states.h"

#include <QRect>

#include <optional>

namespace zentaro::platform {

class FrameMachine
{
public:
    enum class Phase
    {
        Settled,
        Holding,
        Withdrawing,
        Unmanaged,
    };

    /// What the caller does after an input.
    enum class Action
    {
        None,
        /// Ask for the held client rectangle (target()) again.
        RequestTarget,
        /// Ask for aside(), then at once for target() (see FrameHold::aside).
        RequestAsideThenTarget,
        /// The hold is over: what waited for the window manager's answer
        /// (the shadow hints on the new outermost window).
        FinishHold,
        /// The hold is over, and the window takes its maximised states again.
        FinishHoldAndMaximize,
        /// Show the withdrawn window override-redirect at unmanagedRect().
        ShowUnmanaged,
        /// Write keptStates() into the window's _NET_WM_STATE again.
        RestateKeptStates,
    };

    /// How often the kept states are written again while unmanaged: a
    /// window manager that keeps rewriting them is not fought for ever.
    static constexpr int kMaxRestates = 3;

    /// A toggle: the plan for `facts`. While withdrawing, the window is still
    /// where it was before it left (facts.client is taken from there).
    FramePlan toggle(FrameChangeFacts facts);

    /// The window manager reparented the client; it is at `client` now.
    Action reparented(std::optional<QRect> client);
    /// The window manager announced frame extents, which `showAFrame` or not.
    Action frameExtents(bool showAFrame, std::optional<QRect> client);
    /// The client's rectangle changed to `client`; `reported` is where the
    /// window manager says it put it (its synthetic ConfigureNotify).
    Action configured(std::optional<QRect> client, std::optional<QRect> reported);
    /// An event of the withdrawal: whether the window manager has let the
    /// window go by now.
    Action withdrawalAnswer(bool withdrawn);
    /// The window's _NET_WM_STATE changed to `now`.
    Action statesChanged(const WmStates& now);
    /// The bound of the hold or of the withdrawal has passed.
    Action boundPassed();
    /// The user pressed on the window: it is theirs to move.
    Action pressed();

    Phase phase() const { return phase_; }
    /// Whether the window is shown override-redirect, or on its way there.
    bool isUnmanaged() const { return phase_ == Phase::Withdrawing || phase_ == Phase::Unmanaged; }
    QRect target() const { return hold_.target(); }
    QRect aside() const { return hold_.aside(); }
    const WmStates& keptStates() const { return keptStates_; }
    QRect unmanagedRect() const { return unmanagedRect_; }

private:
    Action checkHold(std::optional<QRect> client, std::optional<QRect> reported = std::nullopt);
    Action finishHold();

    Phase phase_ = Phase::Settled;
    FramePlanner planner_;
    FrameHold hold_;
    bool maximizeAfterHold_ = false;
    WmStates keptStates_;
    QRect unmanagedRect_;
    int restates_ = 0;
};

const char* toString(FrameMachine::Phase phase);
const char* toString(FrameMachine::Action action);
const char* toString(FrameRoute route);

} // namespace zentaro::platform
