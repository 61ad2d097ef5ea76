// What a frame change carries over: the stacking hints Qt rewrites from its
// flags, the plan of each change (frame, leaving the window manager, the
// maximised state), and the bounded hold of the client rectangle against
// the window manager's answers.
#include "platform/frame_change.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zentaro::platform {
namespace {

constexpr Qt::WindowFlags kWindow = Qt::Window;

struct FlagsCase
{
    const char* name;
    Qt::WindowFlags flags;
    bool framed;
    WmStates states;
    Qt::WindowFlags expected;
};

class FlagsForFrameTest : public testing::TestWithParam<FlagsCase>
{
};

TEST_P(FlagsForFrameTest, CarriesTheWindowManagersStackingStates)
{
    EXPECT_EQ(flagsForFrame(GetParam().flags, GetParam().framed, GetParam().states),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlagsForFrameTest,
    testing::Values(
        FlagsCase{"PlainToFrameless", kWindow, false, {}, kWindow | Qt::FramelessWindowHint},
        FlagsCase{"FramelessToFramed", kWindow | Qt::FramelessWindowHint, true, {}, kWindow},
        // The user set "always on top" from the window manager's menu: Qt
        // must ask to keep it, not to remove it.
        FlagsCase{"AboveKept",
                  kWindow,
                  false,
                  {.above = true},
                  kWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint},
        FlagsCase{"BelowKept",
                  kWindow | Qt::FramelessWindowHint,
                  true,
                  {.below = true},
                  kWindow | Qt::WindowStaysOnBottomHint},
        // ...and unset there since the last change: the old hint goes.
        FlagsCase{"AboveDroppedByTheUser",
                  kWindow | Qt::WindowStaysOnTopHint,
                  false,
                  {},
                  kWindow | Qt::FramelessWindowHint},
        // Sticky and maximised are not Qt's to rewrite: no hint for them.
        FlagsCase{"OtherStatesAddNoHint",
                  kWindow | Qt::WindowTitleHint,
                  true,
                  {.sticky = true, .maximizedHorizontally = true, .maximizedVertically = true},
                  kWindow | Qt::WindowTitleHint},
        FlagsCase{"AboveWinsOverBelow",
                  kWindow,
                  true,
                  {.above = true, .below = true},
                  kWindow | Qt::WindowStaysOnTopHint}),
    [](const testing::TestParamInfo<FlagsCase>& info) { return info.param.name; });

// ---- The hold ------------------------------------------------------------------------

const QRect kTarget(552, 310, 496, 395);

// ---- The plan of a window's frame changes, toggle after toggle ----------------------

/// One toggle: what the window has, and the plan expected for it.
struct PlanStep
{
    FrameChangeFacts facts;
    FramePlan expected;
};

struct PlanCase
{
    const char* name;
    std::vector<PlanStep> steps;
};

class FramePlannerTest : public testing::TestWithParam<PlanCase>
{
};

TEST_P(FramePlannerTest, PlansEachToggleFromTheLastOne)
{
    FramePlanner planner;
    int step = 0;
    for (const PlanStep& s : GetParam().steps) {
        SCOPED_TRACE(step++);
        const FramePlan plan = planner.plan(s.facts);
        EXPECT_EQ(plan.route, s.expected.route);
        EXPECT_EQ(plan.leaveMaximized, s.expected.leaveMaximized);
        EXPECT_EQ(plan.hold, s.expected.hold);
        EXPECT_EQ(plan.maximizeAfterHold, s.expected.maximizeAfterHold);
        EXPECT_EQ(planner.isUnmanaged(), plan.route == FrameRoute::LeaveWindowManager);
    }
}

// A 496 x 395 client, and the same maximised on a 1920 x 1200 screen under
// a 39 px title bar; the user's drag puts it elsewhere.
const QRect kClient(600, 300, 496, 395);
const QRect kMaximisedClient(0, 39, 1920, 1161);
const QRect kMovedClient = kMaximisedClient.translated(0, 80);
constexpr WmStates kMaximisedStates{.maximizedHorizontally = true, .maximizedVertically = true};
constexpr WmStates kAboveStates{.above = true};
constexpr WmStates kAboveMaximisedStates{
    .above = true, .maximizedHorizontally = true, .maximizedVertically = true};

/// A stacking window manager that keeps "above" windows over a full-screen
/// one (Mutter, xfwm4) or does not (openbox, KWin, IceWM, marco, muffin).
FrameChangeFacts facts(bool framed, WmStates states, QRect client, bool keepsAbove = true)
{
    return {framed, states, client, true, keepsAbove};
}

constexpr FramePlan kChangeAndHold{FrameRoute::ChangeFrame, false, true, false};
constexpr FramePlan kUnmaximiseChangeAndHold{FrameRoute::ChangeFrame, true, true, false};
constexpr FramePlan kChangeHoldAndMaximise{FrameRoute::ChangeFrame, false, true, true};
constexpr FramePlan kLeave{FrameRoute::LeaveWindowManager, false, false, false};
constexpr FramePlan kReturnAndHold{FrameRoute::ReturnToWindowManager, false, true, false};
constexpr FramePlan kReturnHoldAndMaximise{FrameRoute::ReturnToWindowManager, false, true, true};

INSTANTIATE_TEST_SUITE_P(
    Desktops, FramePlannerTest,
    testing::Values(
        PlanCase{"WindowedBothWays",
                 {{facts(false, {}, kClient), kChangeAndHold},
                  {facts(true, {}, kClient), kChangeAndHold}}},
        // The window manager drops the maximised states at the first toggle:
        // the second finds none, and asks for them once the frame is back.
        PlanCase{"MaximisedComesBackMaximised",
                 {{facts(false, kMaximisedStates, kMaximisedClient), kUnmaximiseChangeAndHold},
                  {facts(true, {}, kMaximisedClient), kChangeHoldAndMaximise},
                  {facts(false, kMaximisedStates, kMaximisedClient), kUnmaximiseChangeAndHold}}},
        PlanCase{"MaximisedThenMovedStaysWhereTheUserPutIt",
                 {{facts(false, kMaximisedStates, kMaximisedClient), kUnmaximiseChangeAndHold},
                  {facts(true, {}, kMovedClient), kChangeAndHold},
                  {facts(false, {}, kMovedClient), kChangeAndHold},
                  {facts(true, {}, kMaximisedClient), kChangeAndHold}}},
        // Mutter and xfwm4: "above" alone keeps the window over a full-screen one.
        PlanCase{"AboveWhereTheWindowManagerKeepsIt",
                 {{facts(false, kAboveStates, kClient), kChangeAndHold},
                  {facts(true, kAboveStates, kClient), kChangeAndHold}}},
        // openbox, KWin, IceWM, marco, muffin: the window leaves them, and
        // comes back on the next toggle whatever its states then read.
        PlanCase{"AboveLeavesTheOtherWindowManagers",
                 {{facts(false, kAboveStates, kClient, false), kLeave},
                  {facts(true, {}, kClient, false), kReturnAndHold},
                  {facts(false, kAboveStates, kClient, false), kLeave}}},
        PlanCase{"AboveAndMaximisedLeavesAndComesBackMaximised",
                 {{facts(false, kAboveMaximisedStates, kMaximisedClient, false), kLeave},
                  {facts(true, kAboveMaximisedStates, kMaximisedClient, false),
                   kReturnHoldAndMaximise}}},
        PlanCase{"AboveAndMaximisedMovedWhileOutside",
                 {{facts(false, kAboveMaximisedStates, kMaximisedClient, false), kLeave},
                  {facts(true, kAboveMaximisedStates, kMovedClient, false), kReturnAndHold}}},
        // No window manager: nobody to answer, nothing to hold or leave.
        PlanCase{"NoWindowManager",
                 {{{false, kAboveStates, kClient, false, false},
                   {FrameRoute::ChangeFrame, false, false, false}},
                  {{true, kAboveStates, kClient, false, false},
                   {FrameRoute::ChangeFrame, false, false, false}}}},
        // Off X11 (or no native window yet): the flags change, nothing more.
        PlanCase{"NoClientRectangle",
                 {{{false, kAboveMaximisedStates, std::nullopt, true, false},
                   {FrameRoute::ChangeFrame, true, false, false}},
                  {{true, {}, std::nullopt, true, false},
                   {FrameRoute::ChangeFrame, false, false, false}}}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

/// One event the keeper passes on: the window manager's answer (the
/// client reparented), or a new client rectangle, and where the window
/// manager said it put the client (its synthetic ConfigureNotify) if it
/// said so, or frame extents it announced, showing a frame or not.
struct HoldEvent
{
    bool answer;
    QRect current;
    FrameHold::Step expected;
    std::optional<QRect> reported = std::nullopt;
    std::optional<bool> extentsShowAFrame = std::nullopt;
};

struct HoldCase
{
    const char* name;
    std::vector<HoldEvent> events;
    QRect target = kTarget;
    /// The frame comes back (true) or goes.
    bool framed = false;
};

class FrameHoldTest : public testing::TestWithParam<HoldCase>
{
};

TEST_P(FrameHoldTest, AsksAgainUntilAnsweredAndInPlace)
{
    FrameHold hold;
    hold.start(GetParam().target, GetParam().framed);
    int step = 0;
    for (const HoldEvent& event : GetParam().events) {
        SCOPED_TRACE(step++);
        if (event.answer) {
            hold.noteAnswer();
        }
        if (event.extentsShowAFrame) {
            hold.noteFrameExtents(*event.extentsShowAFrame);
        }
        EXPECT_EQ(hold.check(event.current, event.reported), event.expected);
    }
    EXPECT_FALSE(hold.isHolding());
}

using Step = FrameHold::Step;
// Mutter: the client takes the outer rectangle of the frame removed (37 px
// up and 37 px taller), then goes back on request.
const QRect kInFrameRect = kTarget.adjusted(0, -37, 0, 0);

// Mutter 48 on X11, a maximised client on a 1920x1200 screen leaving the
// maximised state and its frame (39 px title bar) at once: the client
// shrinks to its unmaximised size inside the frame, is put at the frame's
// origin, gets the size asked for but not the position, and from then on is
// reported at the target.
const QRect kMaximised(0, 39, 1920, 1161);
const QRect kUnmaximisedInFrame(0, 39, 492, 389);
const QRect kAtFrameOrigin(0, 0, 1920, 1161);
// The same under Wayland (Mutter 48): the frame goes after the client has
// left the maximised state, and the client, still as large, is put at the
// unmaximised frame's origin.
const QRect kAtUnmaximisedFrameOrigin(554, 286, 1920, 1161);

INSTANTIATE_TEST_SUITE_P(
    WindowManagers, FrameHoldTest,
    testing::Values(
        // openbox: frame extents change, the client stays.
        HoldCase{"KeepsTheClient", {{false, kTarget, Step::Wait}, {true, kTarget, Step::Done}}},
        HoldCase{"MovesTheClientOnce",
                 {{true, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Request},
                  {false, kTarget, Step::Done}}},
        // The answer comes after the client moved: it is asked back, and the
        // hold ends only once answered and in place.
        HoldCase{"AnswersLate",
                 {{false, kInFrameRect, Step::Request},
                  {false, kTarget, Step::Wait},
                  {true, kTarget, Step::Done}}},
        // Frame extents answer once they show the frame as asked: none
        // (KWin) for a frame that goes, some for one that comes back.
        HoldCase{"AnnouncesNoFrame", {{false, kTarget, Step::Done, std::nullopt, false}}},
        HoldCase{"AnnouncesTheFrameBack",
                 {{false, kTarget, Step::Done, std::nullopt, true}},
                 kTarget,
                 true},
        // Mutter 48 under Wayland, a maximised client leaving the maximised
        // state and its frame: the extents of the frame still there come
        // first, before the client has moved; the hold goes on until the
        // frame is gone and the client is back in place.
        HoldCase{"AnnouncesTheFrameStillThere",
                 {{false, kMaximised, Step::Wait, std::nullopt, true},
                  {false, kUnmaximisedInFrame, Step::Request},
                  {true, kAtUnmaximisedFrameOrigin, Step::Request},
                  {false, kMaximised, Step::Done}},
                 kMaximised},
        // A window manager that overrides every request is not fought for ever.
        HoldCase{"NeverGivesIn",
                 {{true, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Done}}},
        HoldCase{"ReportsTheTargetWhileTheClientIsElsewhere",
                 {{false, kUnmaximisedInFrame, Step::Request},
                  {true, kUnmaximisedInFrame.translated(0, -39), Step::Request},
                  {false, kAtFrameOrigin, Step::Request},
                  {false, kAtFrameOrigin, Step::RequestAside, kMaximised},
                  {false, kMaximised.translated(0, -1), Step::Wait, kMaximised.translated(0, -1)},
                  {false, kMaximised, Step::Done, kMaximised}},
                 kMaximised},
        // The step aside comes once per hold, and even past the bound: the
        // requests before it could not have moved the client. A window
        // manager that then still reports the target is fought no longer.
        HoldCase{"StepsAsideOnce",
                 {{true, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::Request},
                  {false, kInFrameRect, Step::RequestAside, kTarget},
                  {false, kInFrameRect, Step::Done, kTarget}}}),
    [](const testing::TestParamInfo<HoldCase>& info) { return info.param.name; });

TEST(FrameHoldTest, StoppedHoldAsksNothing)
{
    FrameHold hold;
    hold.start(kTarget, false);
    hold.stop();
    EXPECT_EQ(hold.check(kInFrameRect), FrameHold::Step::Done);
}

} // namespace
} // namespace zentaro::platform
