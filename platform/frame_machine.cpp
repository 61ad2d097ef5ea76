/*
 * Drives one window's frame change through its phases. toggle asks the planner for a plan, stops
 * any running hold and sets the phase from the plan's route. Each later input acts only in the
 * phase that awaits it and otherwise returns None. While holding, each answer goes through
 * checkHold to the FrameHold, whose step becomes the caller's action, and every input that ends a
 * hold goes through finishHold. The caller carries out each returned action.
 */
#include "platform/frame_machine.h"

namespace zentaro::platform {

FramePlan FrameMachine::toggle(FrameChangeFacts facts)
{
    if (phase_ == Phase::Withdrawing) {
        // Never shown unmanaged: still where it was.
        facts.client = unmanagedRect_;
    }
    const FramePlan plan = planner_.plan(facts);
    // A hold left from an earlier toggle must not keep running into the new plan, whichever route
    // it takes.
    hold_.stop();
    // Set from every plan, so a later toggle replaces the maximise of an earlier one.
    maximizeAfterHold_ = plan.maximizeAfterHold;
    switch (plan.route) {
    case FrameRoute::LeaveWindowManager:
        // Kept for RestateKeptStates and ShowUnmanaged, and the restate count starts again, so
        // each withdrawal gets up to kMaxRestates rewrites.
        keptStates_ = facts.states;
        unmanagedRect_ = *facts.client;
        restates_ = 0;
        phase_ = Phase::Withdrawing;
        break;
    case FrameRoute::ReturnToWindowManager:
    case FrameRoute::ChangeFrame:
        if (plan.hold) {
            hold_.start(*facts.client, facts.framed);
            phase_ = Phase::Holding;
        } else {
            phase_ = Phase::Settled;
        }
        break;
    }
    return plan;
}

FrameMachine::Action FrameMachine::reparented(std::optional<QRect> client)
{
    if (phase_ != Phase::Holding) {
        return Action::None;
    }
    // The reparent counts as an answer before the hold is checked. configured notes no answer and
    // only passes the reported rectangle on.
    hold_.noteAnswer();
    return checkHold(client);
}

FrameMachine::Action FrameMachine::frameExtents(bool showAFrame, std::optional<QRect> client)
{
    if (phase_ != Phase::Holding) {
        return Action::None;
    }
    hold_.noteFrameExtents(showAFrame);
    return checkHold(client);
}

FrameMachine::Action FrameMachine::configured(std::optional<QRect> client,
                                              std::optional<QRect> reported)
{
    return phase_ == Phase::Holding ? checkHold(client, reported) : Action::None;
}

FrameMachine::Action FrameMachine::withdrawalAnswer(bool withdrawn)
{
    // A not-yet answer keeps the window withdrawing; boundPassed moves it on later if no answer
    // comes.
    if (phase_ != Phase::Withdrawing || !withdrawn) {
        return Action::None;
    }
    phase_ = Phase::Unmanaged;
    return Action::ShowUnmanaged;
}

FrameMachine::Action FrameMachine::statesChanged(const WmStates& now)
{
    // Only the states the record keeps: an unmanaged window has no others.
    const bool kept = now.above == keptStates_.above && now.sticky == keptStates_.sticky &&
                      (now.below == keptStates_.below || keptStates_.above);
    // Restated at most kMaxRestates (3) times: the fourth rewrite by the window manager is left as
    // it is.
    if (phase_ != Phase::Unmanaged || kept || restates_ == kMaxRestates) {
        return Action::None;
    }
    ++restates_;
    return Action::RestateKeptStates;
}

FrameMachine::Action FrameMachine::boundPassed()
{
    switch (phase_) {
    case Phase::Holding:
        return finishHold();
    case Phase::Withdrawing:
        phase_ = Phase::Unmanaged;
        return Action::ShowUnmanaged;
    case Phase::Settled:
    case Phase::Unmanaged:
        break;
    }
    return Action::None;
}

FrameMachine::Action FrameMachine::pressed()
{
    return phase_ == Phase::Holding ? finishHold() : Action::None;
}

FrameMachine::Action FrameMachine::checkHold(std::optional<QRect> client,
                                             std::optional<QRect> reported)
{
    if (!client) {
        // The native window went: nothing left to hold.
        return finishHold();
    }
    switch (hold_.check(*client, reported)) {
    case FrameHold::Step::Wait:
        return Action::None;
    case FrameHold::Step::Request:
        return Action::RequestTarget;
    case FrameHold::Step::RequestAside:
        return Action::RequestAsideThenTarget;
    case FrameHold::Step::Done:
        break;
    }
    return finishHold();
}

FrameMachine::Action FrameMachine::finishHold()
{
    hold_.stop();
    phase_ = Phase::Settled;
    // Read, then cleared, so a later finishHold with no new toggle reports plain FinishHold.
    const bool maximize = maximizeAfterHold_;
    maximizeAfterHold_ = false;
    return maximize ? Action::FinishHoldAndMaximize : Action::FinishHold;
}

const char* toString(FrameMachine::Phase phase)
{
    switch (phase) {
    case FrameMachine::Phase::Settled:
        return "Settled";
    case FrameMachine::Phase::Holding:
        return "Holding";
    case FrameMachine::Phase::Withdrawing:
        return "Withdrawing";
    case FrameMachine::Phase::Unmanaged:
        return "Unmanaged";
    }
    // Reached only for a value outside the enumerators; the other toString functions do the same.
    return "?";
}

const char* toString(FrameMachine::Action action)
{
    switch (action) {
    case FrameMachine::Action::None:
        return "none";
    case FrameMachine::Action::RequestTarget:
        return "request the target";
    case FrameMachine::Action::RequestAsideThenTarget:
        return "request aside, then the target";
    case FrameMachine::Action::FinishHold:
        return "finish the hold";
    case FrameMachine::Action::FinishHoldAndMaximize:
        return "finish the hold and maximise";
    case FrameMachine::Action::ShowUnmanaged:
        return "show unmanaged";
    case FrameMachine::Action::RestateKeptStates:
        return "restate the kept states";
    }
    return "?";
}

const char* toString(FrameRoute route)
{
    switch (route) {
    case FrameRoute::ChangeFrame:
        return "change the frame";
    case FrameRoute::LeaveWindowManager:
        return "leave the window manager";
    case FrameRoute::ReturnToWindowManager:
        return "return to the window manager";
    }
    return "?";
}

} // namespace zentaro::platform
