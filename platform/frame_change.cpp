/*
 * Decides how a window's frame changes and then tracks the change. flagsForFrame turns the wanted
 * frame and the current states into Qt flags. FramePlanner::plan picks a route and whether to hold
 * for each change, remembering whether the window has left the window manager and where it left
 * the maximised state. FrameHold::check steps a hold until the client is back at its target and
 * the window manager has answered, or the request bound is spent.
 */
#include "platform/frame_change.h"

namespace zentaro::platform {

Qt::WindowFlags flagsForFrame(Qt::WindowFlags flags, bool framed, const WmStates& states)
{
    flags.setFlag(Qt::FramelessWindowHint, !framed);
    flags.setFlag(Qt::WindowStaysOnTopHint, states.above);
    // Above wins when both are set, so the two stacking hints are never given together.
    flags.setFlag(Qt::WindowStaysOnBottomHint, states.below && !states.above);
    return flags;
}

FramePlan FramePlanner::plan(const FrameChangeFacts& facts)
{
    FramePlan plan;
    // A framed request while unmanaged always returns to the window manager, whatever the states;
    // it holds only when the client rectangle is known.
    if (facts.framed && unmanaged_) {
        unmanaged_ = false;
        plan.route = FrameRoute::ReturnToWindowManager;
        plan.hold = facts.client.has_value();
        plan.maximizeAfterHold = plan.hold && maximizeIfStillAt(facts.client);
        return plan;
    }
    if (!facts.framed && facts.states.above && facts.client && facts.windowManagerRuns &&
        !facts.keepsAboveOverFullScreen) {
        // Unmanaged, the window keeps its maximised client rectangle.
        unmanaged_ = true;
        leftMaximizedAt_ = facts.states.maximized() ? facts.client : std::nullopt;
        plan.route = FrameRoute::LeaveWindowManager;
        return plan;
    }
    plan.hold = facts.client && facts.windowManagerRuns;
    plan.maximizeAfterHold = facts.framed && plan.hold && maximizeIfStillAt(facts.client);
    leftMaximizedAt_.reset();
    if (!facts.framed && facts.states.maximized()) {
        plan.leaveMaximized = true;
        leftMaximizedAt_ = facts.client;
    }
    return plan;
}

bool FramePlanner::maximizeIfStillAt(const std::optional<QRect>& client)
{
    // The record is consumed either way, so a second call returns false; an empty client never
    // matches a set record.
    const bool still = leftMaximizedAt_ && client == leftMaximizedAt_;
    leftMaximizedAt_.reset();
    return still;
}

void FrameHold::start(QRect target, bool framed)
{
    target_ = target;
    framed_ = framed;
    holding_ = true;
    answered_ = false;
    steppedAside_ = false;
    requests_ = 0;
}

void FrameHold::stop()
{
    holding_ = false;
}

FrameHold::Step FrameHold::check(QRect current, std::optional<QRect> reported)
{
    if (!holding_) {
        return Step::Done;
    }
    if (current != target_) {
        if (steppedAside_ && current == aside()) {
            return Step::Wait; // the request for the target follows
        }
        // Once per hold, outside the bound: the requests so far could not
        // have moved the client.
        if (reported == target_ && !steppedAside_) {
            steppedAside_ = true;
            return Step::RequestAside;
        }
        // requests_ counts the repeats: with kMaxRequests at 4, four Requests go out and the fifth
        // mismatch ends the hold.
        if (requests_ == kMaxRequests) {
            stop();
            return Step::Done;
        }
        ++requests_;
        return Step::Request;
    }
    // In place but not yet answered: wait, since the window manager may still move the client.
    if (answered_) {
        stop();
        return Step::Done;
    }
    return Step::Wait;
}

} // namespace zentaro::platform
