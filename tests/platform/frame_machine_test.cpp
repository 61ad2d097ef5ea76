// The frame change as one machine: each window manager's answers, as they
// were recorded (QT_LOGGING_RULES='zentaro.frame.debug=true'), fed in turn,
// with the action and the phase expected after each.
#include "platform/frame_machine.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zentaro::platform {
namespace {

using Action = FrameMachine::Action;
using Phase = FrameMachine::Phase;

/// One input of the machine and what it must answer.
struct Input
{
    enum class Kind
    {
        Toggle,
        Reparented,
        FrameExtents,
        Configured,
        Withdrawal,
        States,
        Bound,
        Press,
    };
    Kind kind;
    FrameChangeFacts facts{};          // Toggle
    std::optional<QRect> client{};     // the client rectangle the answer leaves
    std::optional<QRect> reported{};   // Configured: where the window manager says it is
    bool flag = false;                 // FrameExtents: a frame shown; Withdrawal: let go
    WmStates states{};                 // States
    Action action = Action::None;      // expected (not for Toggle)
    std::optional<FrameRoute> route{}; // expected for Toggle
    Phase phase = Phase::Settled;      // expected after the input
};

Input toggle(bool framed, WmStates states, std::optional<QRect> client, FrameRoute route,
             Phase phase)
{
    return {Input::Kind::Toggle,
            {framed, states, client, true, false},
            {},
            {},
            false,
            {},
            Action::None,
            route,
            phase};
}
Input reparented(QRect client, Action action, Phase phase)
{
    return {Input::Kind::Reparented, {}, client, {}, false, {}, action, {}, phase};
}
Input extents(bool showAFrame, QRect client, Action action, Phase phase)
{
    return {Input::Kind::FrameExtents, {}, client, {}, showAFrame, {}, action, {}, phase};
}
Input configured(std::optional<QRect> client, std::optional<QRect> reported, Action action,
                 Phase phase)
{
    return {Input::Kind::Configured, {}, client, reported, false, {}, action, {}, phase};
}
Input withdrawal(bool letGo, Action action, Phase phase)
{
    return {Input::Kind::Withdrawal, {}, {}, {}, letGo, {}, action, {}, phase};
}
Input states(WmStates now, Action action, Phase phase)
{
    return {Input::Kind::States, {}, {}, {}, false, now, action, {}, phase};
}
Input bound(Action action, Phase phase)
{
    return {Input::Kind::Bound, {}, {}, {}, false, {}, action, {}, phase};
}
Input press(Action action, Phase phase)
{
    return {Input::Kind::Press, {}, {}, {}, false, {}, action, {}, phase};
}

struct MachineCase
{
    const char* name;
    std::vector<Input> inputs;
};

class FrameMachineTest : public testing::TestWithParam<MachineCase>
{
};

TEST_P(FrameMachineTest, AnswersEachRecordedInputInTurn)
{
    FrameMachine machine;
    int step = 0;
    for (const Input& in : GetParam().inputs) {
        SCOPED_TRACE(step++);
        Action action = Action::None;
        switch (in.kind) {
        case Input::Kind::Toggle:
            EXPECT_EQ(machine.toggle(in.facts).route, in.route);
            break;
        case Input::Kind::Reparented:
            action = machine.reparented(in.client);
            break;
        case Input::Kind::FrameExtents:
            action = machine.frameExtents(in.flag, in.client);
            break;
        case Input::Kind::Configured:
            action = machine.configured(in.client, in.reported);
            break;
        case Input::Kind::Withdrawal:
            action = machine.withdrawalAnswer(in.flag);
            break;
        case Input::Kind::States:
            action = machine.statesChanged(in.states);
            break;
        case Input::Kind::Bound:
            action = machine.boundPassed();
            break;
        case Input::Kind::Press:
            action = machine.pressed();
            break;
        }
        EXPECT_EQ(action, in.action) << toString(action);
        EXPECT_EQ(machine.phase(), in.phase) << toString(machine.phase());
        EXPECT_EQ(machine.isUnmanaged(),
                  in.phase == Phase::Withdrawing || in.phase == Phase::Unmanaged);
    }
}

constexpr WmStates kMaximised{.maximizedHorizontally = true, .maximizedVertically = true};
constexpr WmStates kAbove{.above = true};
// metacity 3.46's record of an override-redirect window: skip-pager,
// skip-taskbar (not read here) and sticky, without "above".
constexpr WmStates kMetacityUnmanaged{.sticky = true};

// fluxbox 1.3.5 on a 1920x1200 screen, 19 px title bar.
const QRect kFluxboxMaximised(0, 19, 1920, 1158);
const QRect kFluxboxUnmaximisedTall(561, 20, 492, 1156);
const QRect kFluxboxClient(561, 20, 492, 389);
// metacity 3.46.1, 37 px title bar.
const QRect kMetacityMaximised(0, 37, 1920, 1163);
const QRect kMetacityUnmaximised(121, 283, 492, 389);

INSTANTIATE_TEST_SUITE_P(
    WindowManagers, FrameMachineTest,
    testing::Values(
        // fluxbox unmaximises the client to its old place first, keeping
        // the maximised height, then takes the frame away; the client is
        // asked back each time and the frameless extents end the hold.
        MachineCase{
            "FluxboxMaximised",
            {toggle(false, kMaximised, kFluxboxMaximised, FrameRoute::ChangeFrame, Phase::Holding),
             extents(true, kFluxboxUnmaximisedTall, Action::RequestTarget, Phase::Holding),
             extents(true, kFluxboxUnmaximisedTall, Action::RequestTarget, Phase::Holding),
             configured(kFluxboxUnmaximisedTall, kFluxboxUnmaximisedTall, Action::RequestTarget,
                        Phase::Holding),
             extents(false, kFluxboxMaximised, Action::FinishHold, Phase::Settled),
             toggle(true, {}, kFluxboxMaximised, FrameRoute::ChangeFrame, Phase::Holding),
             extents(true, kFluxboxMaximised, Action::FinishHoldAndMaximize, Phase::Settled)}},
        // Kept above: fluxbox stacks a focused full-screen window over it,
        // so it leaves; on the return fluxbox frames it one pixel high.
        MachineCase{
            "FluxboxKeptAbove",
            {toggle(false, kAbove, kFluxboxClient, FrameRoute::LeaveWindowManager,
                    Phase::Withdrawing),
             withdrawal(true, Action::ShowUnmanaged, Phase::Unmanaged),
             toggle(true, kAbove, kFluxboxClient, FrameRoute::ReturnToWindowManager,
                    Phase::Holding),
             reparented(kFluxboxClient.translated(0, -1), Action::RequestTarget, Phase::Holding),
             extents(true, kFluxboxClient, Action::FinishHold, Phase::Settled)}},
        MachineCase{
            "MetacityMaximised",
            {toggle(false, kMaximised, kMetacityMaximised, FrameRoute::ChangeFrame, Phase::Holding),
             extents(true, kMetacityUnmaximised, Action::RequestTarget, Phase::Holding),
             reparented(kMetacityMaximised, Action::FinishHold, Phase::Settled),
             toggle(true, {}, kMetacityMaximised, FrameRoute::ChangeFrame, Phase::Holding),
             reparented(kMetacityMaximised, Action::FinishHoldAndMaximize, Phase::Settled)}},
        // metacity writes its own record of the unmanaged window: the kept
        // states go back, and a window manager that insists is left alone
        // after kMaxRestates.
        MachineCase{"MetacityRewritesTheUnmanagedStates",
                    {toggle(false, kAbove, kMetacityUnmaximised, FrameRoute::LeaveWindowManager,
                            Phase::Withdrawing),
                     withdrawal(false, Action::None, Phase::Withdrawing),
                     withdrawal(true, Action::ShowUnmanaged, Phase::Unmanaged),
                     states(kMetacityUnmanaged, Action::RestateKeptStates, Phase::Unmanaged),
                     states(kAbove, Action::None, Phase::Unmanaged),
                     states(kMetacityUnmanaged, Action::RestateKeptStates, Phase::Unmanaged),
                     states(kMetacityUnmanaged, Action::RestateKeptStates, Phase::Unmanaged),
                     states(kMetacityUnmanaged, Action::None, Phase::Unmanaged),
                     toggle(true, kAbove, kMetacityUnmaximised, FrameRoute::ReturnToWindowManager,
                            Phase::Holding),
                     reparented(kMetacityUnmaximised, Action::FinishHold, Phase::Settled)}},
        // A window manager that never lets the window go: shown at the bound.
        MachineCase{"WithdrawalUnanswered",
                    {toggle(false, kAbove, kFluxboxClient, FrameRoute::LeaveWindowManager,
                            Phase::Withdrawing),
                     bound(Action::ShowUnmanaged, Phase::Unmanaged),
                     states({}, Action::RestateKeptStates, Phase::Unmanaged)}},
        // Toggled back before the window manager let it go: still where it
        // was, whatever the X server says of the withdrawn window.
        MachineCase{
            "ToggledBackWhileWithdrawing",
            {toggle(false, kAbove, kFluxboxClient, FrameRoute::LeaveWindowManager,
                    Phase::Withdrawing),
             toggle(true, kAbove, std::nullopt, FrameRoute::ReturnToWindowManager, Phase::Holding),
             withdrawal(true, Action::None, Phase::Holding),
             reparented(kFluxboxClient, Action::FinishHold, Phase::Settled)}},
        // The user's press, the bound and a window that went each end a hold;
        // the maximised state still comes back after a press.
        MachineCase{
            "HoldEndedByThePress",
            {toggle(false, kMaximised, kMetacityMaximised, FrameRoute::ChangeFrame, Phase::Holding),
             press(Action::FinishHold, Phase::Settled),
             toggle(true, {}, kMetacityMaximised, FrameRoute::ChangeFrame, Phase::Holding),
             press(Action::FinishHoldAndMaximize, Phase::Settled),
             press(Action::None, Phase::Settled)}},
        MachineCase{"HoldEndedByTheBound",
                    {toggle(false, {}, kFluxboxClient, FrameRoute::ChangeFrame, Phase::Holding),
                     configured(kFluxboxClient.translated(0, -19), std::nullopt,
                                Action::RequestTarget, Phase::Holding),
                     bound(Action::FinishHold, Phase::Settled),
                     bound(Action::None, Phase::Settled)}},
        MachineCase{"HoldEndedByTheWindowGoing",
                    {toggle(false, {}, kFluxboxClient, FrameRoute::ChangeFrame, Phase::Holding),
                     configured(std::nullopt, std::nullopt, Action::FinishHold, Phase::Settled)}},
        // Answers that come when nothing is awaited change nothing.
        MachineCase{"AnswersOutsideAHold",
                    {reparented(kFluxboxClient, Action::None, Phase::Settled),
                     extents(true, kFluxboxClient, Action::None, Phase::Settled),
                     configured(kFluxboxClient, kFluxboxClient, Action::None, Phase::Settled),
                     withdrawal(true, Action::None, Phase::Settled),
                     states(kAbove, Action::None, Phase::Settled)}},
        // Off X11, or before the native window: the flags change, nothing waits.
        MachineCase{"NoClientRectangle",
                    {toggle(false, kAbove, std::nullopt, FrameRoute::ChangeFrame, Phase::Settled),
                     toggle(true, kAbove, std::nullopt, FrameRoute::ChangeFrame, Phase::Settled)}}),
    [](const testing::TestParamInfo<MachineCase>& info) { return info.param.name; });

} // namespace
} // namespace zentaro::platform
