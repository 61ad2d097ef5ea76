/*
 * Drives a long session against the shell as a queue of steps run by a StepRunner: plan() appends
 * a first check, one step per cycle and the ending, and each of those builds its own steps only
 * when it runs and inserts them next. A cycle opens every menu window, toggles and drags the
 * reticle windows, then closes all of them and waits for their X windows to go; memory is read
 * after the warm-up cycles and after the last. The steps of one toggle or drag share an
 * ActionState through a shared_ptr, since each step is a separate closure. Every check compares
 * the Qt state with what the X server shows: the window's position, bounding shape and frame
 * against the union of its design's elements. The ending closes the main window, checks that the
 * reticles still answer, and ends the program by a real click on a reticle's close label.
 */
#include "soak_session.h"

#include "design_geometry.h"
#include "regions.h"
#include "resident_memory.h"
#include "window_query.h"

#include "designs/designs.h"
#include "reticle/reticle_window.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <iterator>

namespace zentaro::soak {

namespace {

/// The main window's nine menu items, in menu order, and the windows they open.
using shell::kMenuEntries;
using shell::MenuEntry;

// Reticle indexes 0 to kReticleCount - 1 pick their designs from designs::all() and their windows
// through reticle().
constexpr int kReticleCount = static_cast<int>(shell::kReticleMenu.size());

/// A real drag: the first motion after the press, then the travel in equal
/// steps, each one followed by the window before the next (pixels).
constexpr QPoint kFirstMotionPixels(3, 2);
constexpr QPoint kDragStepPixels(12, 8);
// With a direction of (1, 1) the pointer travels 3 + 4 * 12 = 51 pixels across and 2 + 4 * 8 = 34
// down from the press.
constexpr int kDragSteps = 4;
/// How long a window may lag behind a still pointer during a drag before the
/// pointer moves on a little.
constexpr std::chrono::milliseconds kStillPointerTimeout{500};
/// How long the program may take to end after its "X" was clicked.
constexpr std::chrono::milliseconds kEndTimeout{10000};
/// Progress lines: about this many over the whole session.
constexpr int kProgressReports = 10;

/// The share of `total` that cycle `index` of `cycles` takes: spread so that
/// the shares add up to `total` exactly.
long shareOf(long total, int cycles, int index)
{
    // Integer division spreads the remainder: total 10 over 3 cycles gives 3 - 0 = 3, 6 - 3 = 3
    // and 10 - 6 = 4, adding up to 10.
    return total * (index + 1) / cycles - total * index / cycles;
}

std::string nameOf(const QWidget& window)
{
    return window.objectName().toStdString();
}

std::string toString(QPoint p)
{
    return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
}

/// The system id of the pointing device the built clicks come from: far
/// above X's input device ids (a byte), so it names no device of the server.
constexpr qint64 kBuiltClicksDeviceId = 1 << 16;

// sendEvent delivers at once to the widget, so the click never passes through the X server or the
// window manager and the window needs no raising; the global position is derived from the local
// one through mapToGlobal.
void sendMouse(QWidget& window, const QPointingDevice& device, QEvent::Type type, QPoint pos,
               Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(window.mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier, &device);
    QApplication::sendEvent(&window, &event);
}

// The centre of the design's Label1 in window coordinates at the window's dpi: the point that the
// Qt and real toggle clicks aim at.
QPoint toggleLabelCentre(const ReticleWindow& window)
{
    const x11test::DesignGeometry geometry(window.design(), window.dpi());
    return geometry.centreOf(*window.design().find("Label1"));
}

// The same for Label2, the label that the ending clicks for real.
QPoint closeLabelCentre(const ReticleWindow& window)
{
    const x11test::DesignGeometry geometry(window.design(), window.dpi());
    return geometry.centreOf(*window.design().find("Label2"));
}

/// The pixels of `region` rebuilt one rectangle at a time: a well-formed
/// region whatever `region` was.
QRegion rebuilt(const QRegion& region)
{
    // Adding the rectangles one at a time through += lets QRegion build its own banded form from
    // them.
    QRegion result;
    for (const QRect& r : region) {
        result += r;
    }
    return result;
}

/// Compares a region of the program with the expected one, as sets of pixels.
std::optional<std::string> sameRegion(const char* what, const QRegion& actual,
                                      const QRegion& expected)
{
    // nullopt when the pixel sets match; otherwise a message naming what and describing how it
    // differs.
    if (x11test::samePixels(actual, expected)) {
        return std::nullopt;
    }
    if (x11test::samePixels(rebuilt(actual), expected)) {
        // Its rectangles cover the right pixels, but the region is not in
        // QRegion's banded form (QRegion::setRects given overlapping or
        // unsorted rectangles), so every set operation on it is wrong.
        return std::string(what) + " is malformed: " + x11test::describe(actual) +
               "; combined with the expected region it gives " +
               x11test::describeDifference(actual, expected);
    }
    // The rectangles themselves cover the wrong pixels.
    return std::string(what) + ": " + x11test::describeDifference(actual, expected);
}

} // namespace

// The pixel box of each design element at the window's dpi, snapped to whole pixels, with empty
// boxes skipped: the region that transparentRegion(), and in the transparent state the mask and
// the X shape, must equal.
QRegion elementUnion(const ReticleWindow& window)
{
    QRegion region;
    for (const DesignElement& element : window.design().elements) {
        const IntRect r = snapToPixels(element.pixelBox(window.dpi()));
        if (!r.isEmpty()) {
            region += QRect(r.left, r.top, r.width(), r.height());
        }
    }
    return region;
}

/// What the steps of one action share: where it began and what it expects.
struct SoakSession::ActionState
{
    // The client window's root position when the action began.
    QPoint origin;
    // The state expected when the action is over: the opposite of the start for a toggle, the
    // start itself for a drag.
    bool transparent = false;
    // Set once the activation request is sent, so later runs of the raise step only watch the
    // stacking.
    bool raised = false;
    // The press point in window coordinates, from barPoint().
    QPoint bar;
    // The sign of the drag on each axis, +1 or -1.
    QPoint direction;
    // Where the pointer stood after the first motion; the window follows only the travel from
    // here.
    QPoint began;
    // The client origin the window must reach after the latest step.
    QPoint expected;
    // The cursor serial read just before the press, so a change shows that the window manager took
    // the move.
    std::optional<unsigned long> cursor;
    /// When the pointer last moved; a window that has not followed for a
    /// while gets a further motion.
    std::chrono::steady_clock::time_point moved;
    // Limits dragNudges to one count per drag however often the pointer is nudged.
    bool nudged = false;
};

// windowManager_ is read once here, so the move-cursor wait and the frame checks apply only if a
// window manager ran when the session began.
SoakSession::SoakSession(shell::Application& app, StepRunner& runner, const SoakOptions& options,
                         SoakFigures& figures)
    : app_(app), runner_(runner), options_(options), figures_(figures), pointer_(x_),
      builtClicks_(QStringLiteral("soak built clicks"), kBuiltClicksDeviceId,
                   QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                   QInputDevice::Capability::Position, 1, 3),
      windowManager_(x11test::windowManagerRunning(x_))
{
}

void SoakSession::plan()
{
    // The first step is done once the main window has a QWindow that is exposed.
    runner_.append({"main window shown", [this] {
                        const QWidget* main = app_.mainWindow();
                        return StepResult::doneWhen(main != nullptr &&
                                                    main->windowHandle() != nullptr &&
                                                    main->windowHandle()->isExposed());
                    }});
    for (int i = 0; i < options_.cycles; ++i) {
        // A cycle's steps are built only when this step runs, so toggleCount_ and dragCount_
        // advance in the order the cycles actually run.
        runner_.append({"cycle " + std::to_string(i + 1), [this, i] {
                            runner_.insertNext(cycle(i));
                            return StepResult::done();
                        }});
    }
    runner_.append({"the end on the reticles", [this] {
                        runner_.insertNext(ending());
                        return StepResult::done();
                    }});
}

// ---- Cycles -------------------------------------------------------------------------

std::vector<Step> SoakSession::cycle(int index)
{
    // Every cycle starts by opening all nine windows, so toggles and drags always find their
    // reticles open.
    std::vector<Step> steps = openAll();
    const long toggles = shareOf(options_.toggles, options_.cycles, index);
    const long drags = shareOf(options_.drags, options_.cycles, index);
    // Toggles and drags alternate while both last: with 3 toggles and 5 drags, rounds 0 to 2 do
    // one of each and rounds 3 and 4 drag only.
    for (long i = 0; i < std::max(toggles, drags); ++i) {
        if (i < toggles) {
            const long n = toggleCount_++;
            const int target = static_cast<int>(n % kReticleCount);
            // Each window in turn; each round of the windows by the other
            // way, every n-th toggle a real click.
            const ToggleWay way = (n + 1) % options_.realToggleEvery == 0 ? ToggleWay::RealClick
                                  : (n / kReticleCount) % 2 == 0          ? ToggleWay::Call
                                                                          : ToggleWay::QtClick;
            // With realToggleEvery 5, toggles 4, 9, 14 and so on are real clicks; the others use
            // Call in even rounds over the windows and QtClick in odd ones.
            auto part = toggle(target, way);
            std::move(part.begin(), part.end(), std::back_inserter(steps));
        }
        if (i < drags) {
            const long n = dragCount_++;
            // A stride prime to the window count, so drags meet every window
            // in both states over the cycles.
            const int target = static_cast<int>((n * 3) % kReticleCount);
            auto part = drag(target);
            std::move(part.begin(), part.end(), std::back_inserter(steps));
        }
    }
    auto closing = closeAll();
    std::move(closing.begin(), closing.end(), std::back_inserter(steps));
    // Both readings come after closeAll(), with every menu window closed, so the warm-up and end
    // figures compare the same state; with warmupCycles 0 no warm-up reading is taken.
    if (index == options_.warmupCycles - 1) {
        steps.push_back(measureMemory(true));
    }
    if (index == options_.cycles - 1) {
        steps.push_back(measureMemory(false));
    }
    // Cycles 25 gives every 2nd cycle, 12 lines; below 10 cycles the division gives 0, so max()
    // makes it every cycle; an unreadable VmRSS prints -1.
    const int every = std::max(1, options_.cycles / kProgressReports);
    if ((index + 1) % every == 0) {
        steps.push_back({"progress", [this, index] {
                             std::cerr << "soak: cycle " << index + 1 << "/" << options_.cycles
                                       << ", " << figures_.actions() << " actions, VmRSS "
                                       << residentSizeKib().value_or(-1) << " KiB\n";
                             return StepResult::done();
                         }});
    }
    return steps;
}

std::vector<Step> SoakSession::openAll()
{
    std::vector<Step> steps;
    for (std::size_t i = 0; i < kMenuEntries.size(); ++i) {
        const MenuEntry item = kMenuEntries[i];
        steps.push_back({"open " + std::string(item.name), [this, item] {
                             const shell::MainWindow* main = app_.mainWindow();
                             const QString name = QString::fromUtf8(
                                 item.name.data(), static_cast<qsizetype>(item.name.size()));
                             // The action is looked up when the step runs, and a missing main
                             // window fails the step rather than dereferencing null.
                             auto* action =
                                 main != nullptr ? main->findChild<QAction*>(name) : nullptr;
                             if (action == nullptr) {
                                 return StepResult::failed("no such menu action");
                             }
                             action->trigger();
                             ++figures_.opens;
                             return StepResult::done();
                         }});
    }
    steps.push_back({"nine windows shown, reticles windowed", [this] {
                         // Cleared first, so the list holds each window's X id once however often
                         // this check runs.
                         openedXWindows_.clear();
                         for (int i = 0; i < static_cast<int>(kMenuEntries.size()); ++i) {
                             QWidget* window = menuWindow(i);
                             if (window == nullptr) {
                                 return StepResult::failed(std::string(kMenuEntries[i].windowName) +
                                                           " did not open");
                             }
                             // Qt's exposure and the X server's viewable state must both hold,
                             // since either can trail the other.
                             if (!window->windowHandle() || !window->windowHandle()->isExposed() ||
                                 !x11test::isViewable(x_, window->winId())) {
                                 return StepResult::wait(nameOf(*window) + " not shown");
                             }
                             openedXWindows_.push_back(window->winId());
                             auto* r = qobject_cast<ReticleWindow*>(window);
                             const auto at = origin(*window);
                             // Every reticle must open in the windowed state at its current
                             // position; a window with no readable position is not checked.
                             if (r != nullptr && at) {
                                 if (auto mismatch = stateMismatch(*r, false, *at)) {
                                     return StepResult::wait(nameOf(*r) + ": " + *mismatch);
                                 }
                             }
                         }
                         return StepResult::done();
                     }});
    return steps;
}

std::vector<Step> SoakSession::closeAll()
{
    std::vector<Step> steps;
    for (int i = 0; i < static_cast<int>(kMenuEntries.size()); ++i) {
        steps.push_back({"close " + std::string(kMenuEntries[i].windowName), [this, i] {
                             QWidget* window = menuWindow(i);
                             if (window == nullptr) {
                                 return StepResult::failed("not open");
                             }
                             // What the title bar's close box does.
                             window->close();
                             ++figures_.closes;
                             return StepResult::done();
                         }});
    }
    // Qt deleting a window and the X server destroying its window can happen apart, so both the
    // registry and the recorded X ids are checked.
    steps.push_back({"nine windows gone", [this] {
                         for (int i = 0; i < static_cast<int>(kMenuEntries.size()); ++i) {
                             if (menuWindow(i) != nullptr) {
                                 return StepResult::wait(std::string(kMenuEntries[i].windowName) +
                                                         " still open");
                             }
                         }
                         for (const x11test::XId id : openedXWindows_) {
                             if (x11test::windowExists(x_, id)) {
                                 return StepResult::wait("an X window still exists");
                             }
                         }
                         return StepResult::done();
                     }});
    return steps;
}

Step SoakSession::measureMemory(bool warmup)
{
    return {warmup ? "memory after warm-up" : "memory at end", [this, warmup] {
                const auto kib = residentSizeKib();
                if (!kib) {
                    return StepResult::failed("VmRSS unreadable");
                }
                (warmup ? figures_.warmup : figures_.end) = MemoryReading{*kib, heapInUseKib()};
                if (warmup) {
                    figures_.warmedUp = std::chrono::steady_clock::now();
                }
                return StepResult::done();
            }};
}

// ---- Toggles ------------------------------------------------------------------------

std::vector<Step> SoakSession::toggle(int index, ToggleWay way)
{
    auto state = std::make_shared<ActionState>();
    const std::string what = "toggle " + std::string(designs::all()[index]->windowName);
    std::vector<Step> steps;
    // The expected state is the opposite of the current one, read when the step runs, not when the
    // steps are built.
    steps.push_back({what + ": before", [this, index, state] {
                         ReticleWindow* window = reticle(index);
                         if (window == nullptr) {
                             return StepResult::failed("not open");
                         }
                         const auto at = origin(*window);
                         if (!at) {
                             return StepResult::wait("no position");
                         }
                         state->origin = *at;
                         state->transparent = !window->isTransparent();
                         return StepResult::done();
                     }});
    // A real click reaches the topmost window at that screen point, so the target is raised first;
    // Call and QtClick reach the widget directly.
    if (way == ToggleWay::RealClick) {
        steps.push_back(raise(index, state));
    }
    steps.push_back({what + ": click", [this, index, state, way] {
                         ReticleWindow* window = reticle(index);
                         const QPoint label = toggleLabelCentre(*window);
                         switch (way) {
                         case ToggleWay::Call:
                             window->Label1_Click();
                             break;
                         case ToggleWay::QtClick:
                             sendMouse(*window, builtClicks_, QEvent::MouseButtonPress, label,
                                       Qt::LeftButton, Qt::LeftButton);
                             sendMouse(*window, builtClicks_, QEvent::MouseButtonRelease, label,
                                       Qt::LeftButton, Qt::NoButton);
                             break;
                         case ToggleWay::RealClick:
                             // The label centre is in window coordinates; adding the origin gives
                             // the root coordinates the pointer needs.
                             if (!pointer_.click(state->origin + label)) {
                                 return StepResult::failed("pointer click failed");
                             }
                             ++figures_.realToggles;
                             break;
                         }
                         ++figures_.toggles;
                         return StepResult::done();
                     }});
    steps.push_back({what + ": new state shown", [this, index, state] {
                         ReticleWindow* window = reticle(index);
                         if (auto mismatch =
                                 stateMismatch(*window, state->transparent, state->origin)) {
                             return StepResult::wait(*mismatch);
                         }
                         // Only a toggle that ends transparent counts as a region check.
                         figures_.regionChecks += state->transparent ? 1 : 0;
                         return StepResult::done();
                     }});
    return steps;
}

// Adds nothing when the window already shows the wanted state; a window not open still gets a
// toggle, whose first step fails with not open.
std::vector<Step> SoakSession::toggleTo(int index, bool transparent)
{
    const ReticleWindow* window = reticle(index);
    if (window != nullptr && window->isTransparent() == transparent) {
        return {};
    }
    return toggle(index, ToggleWay::Call);
}

Step SoakSession::raise(int index, const std::shared_ptr<ActionState>& state)
{
    // The activation is requested once; each later run only reads the stacking until the window's
    // X id is the last of clientStacking().
    return {"raise " + std::string(designs::all()[index]->windowName), [this, index, state] {
                ReticleWindow* window = reticle(index);
                if (!state->raised) {
                    // As a task bar does: the window manager honours it
                    // whichever window has the focus.
                    if (!x11test::runXdotool({"windowactivate", std::to_string(window->winId())})) {
                        return StepResult::failed("xdotool windowactivate failed");
                    }
                    state->raised = true;
                }
                const auto stacking = x11test::clientStacking(x_);
                return StepResult::doneWhen(!stacking.empty() &&
                                            stacking.back() == window->winId());
            }};
}

// ---- Drags --------------------------------------------------------------------------

std::vector<Step> SoakSession::drag(int index)
{
    // The drag raises the window first so the press lands on it and not on a window above.
    auto state = std::make_shared<ActionState>();
    std::vector<Step> steps;
    steps.push_back(raise(index, state));
    steps.push_back({"drag " + std::string(designs::all()[index]->windowName) + ": before",
                     [this, index, state] {
                         ReticleWindow* window = reticle(index);
                         if (window == nullptr) {
                             return StepResult::failed("not open");
                         }
                         const auto at = origin(*window);
                         if (!at) {
                             return StepResult::wait("no position");
                         }
                         state->origin = *at;
                         state->transparent = window->isTransparent();
                         // figures_.drags counts finished drags, so successive drags alternate
                         // between the two kinds of bar point.
                         state->bar = barPoint(*window, figures_.drags);
                         // Towards the middle of the screen, away from its edges.
                         const QPoint middle = *at + QPoint(window->width(), window->height()) / 2;
                         // Each axis heads towards the screen's middle: a window whose middle is
                         // at x 300 on a 1920-pixel-wide screen gets +1, so the 51 by 34 pixels of
                         // travel stay on screen.
                         state->direction = QPoint(middle.x() < x_.screenWidth() / 2 ? 1 : -1,
                                                   middle.y() < x_.screenHeight() / 2 ? 1 : -1);
                         return StepResult::done();
                     }});
    auto rest = dragSteps(index, state);
    std::move(rest.begin(), rest.end(), std::back_inserter(steps));
    return steps;
}

std::vector<Step> SoakSession::dragSteps(int index, const std::shared_ptr<ActionState>& state)
{
    const std::string what = "drag " + std::string(designs::all()[index]->windowName);
    std::vector<Step> steps;
    // The cursor serial is read before the press so that the next check can see the window
    // manager's move cursor replace it.
    steps.push_back({what + ": press on a bar", [this, state] {
                         if (!pointer_.moveTo(state->origin + state->bar)) {
                             return StepResult::failed("pointer mousemove failed");
                         }
                         state->cursor = pointer_.cursorSerial();
                         if (!pointer_.press(x11test::kLeftButton)) {
                             return StepResult::failed("pointer mousedown failed");
                         }
                         return StepResult::done();
                     }});
    steps.push_back({what + ": first motion", [this, state] {
                         const QPoint d = state->direction;
                         // began = origin + bar + (3, 2) scaled by the direction on each axis.
                         state->began =
                             state->origin + state->bar +
                             QPoint(kFirstMotionPixels.x() * d.x(), kFirstMotionPixels.y() * d.y());
                         return pointer_.moveTo(state->began)
                                    ? StepResult::done()
                                    : StepResult::failed("pointer mousemove failed");
                     }});
    // Without a window manager this wait is left out.
    if (windowManager_) {
        // The window manager shows its own cursor once it has taken the move.
        steps.push_back({what + ": the window manager's move began", [this, state] {
                             return pointer_.cursorSerial() != state->cursor
                                        ? StepResult::done()
                                        : StepResult::wait("no move cursor");
                         }});
    }
    for (int i = 1; i <= kDragSteps; ++i) {
        steps.push_back({what + ": step " + std::to_string(i), [this, state, i] {
                             const QPoint d = state->direction;
                             // For direction (1, -1) and step 2, at - began is (24, -16), so the
                             // window must stand at origin + (24, -16); the first motion is not
                             // part of the expected travel.
                             const QPoint at = state->began + QPoint(kDragStepPixels.x() * d.x(),
                                                                     kDragStepPixels.y() * d.y()) *
                                                                  i;
                             state->expected = state->origin + (at - state->began);
                             state->moved = std::chrono::steady_clock::now();
                             return pointer_.moveTo(at)
                                        ? StepResult::done()
                                        : StepResult::failed("pointer mousemove failed");
                         }});
        // Each step waits until the window has reached that step's position before the pointer
        // moves on.
        steps.push_back({what + ": window follows step " + std::to_string(i),
                         [this, index, state] { return windowFollows(*reticle(index), *state); }});
    }
    steps.push_back({what + ": release", [this, state] {
                         state->cursor = pointer_.cursorSerial();
                         if (!pointer_.release(x11test::kLeftButton)) {
                             return StepResult::failed("pointer mouseup failed");
                         }
                         ++figures_.drags;
                         return StepResult::done();
                     }});
    // A grab still held elsewhere means the release has not yet taken effect; the window must then
    // keep its state and stay where the last step put it.
    steps.push_back({what + ": pointer free, window left in place", [this, index, state] {
                         if (pointer_.isGrabbedElsewhere()) {
                             return StepResult::wait("the pointer is grabbed");
                         }
                         ReticleWindow* window = reticle(index);
                         if (auto mismatch =
                                 stateMismatch(*window, state->transparent, state->expected)) {
                             return StepResult::wait(*mismatch);
                         }
                         return StepResult::done();
                     }});
    return steps;
}

// Done as soon as the client origin equals the expected one; otherwise, after more than 500 ms
// without motion, the pointer moves a pixel right and back, the timer restarts, and the first
// nudge of the drag is counted.
StepResult SoakSession::windowFollows(const ReticleWindow& window, ActionState& state)
{
    const auto at = origin(window);
    if (at == state.expected) {
        return StepResult::done();
    }
    // The window manager's grab can come after the motion that the test took
    // for its start (the cursor may change for other reasons), and then no
    // motion reaches it until the next one. A hand never holds that still: a
    // pixel there and back, and the window must be where the pointer says.
    const auto now = std::chrono::steady_clock::now();
    if (now - state.moved > kStillPointerTimeout) {
        const auto pointerAt = pointer_.position();
        if (pointerAt && pointer_.moveTo(*pointerAt + QPoint(1, 0)) &&
            pointer_.moveTo(*pointerAt)) {
            state.moved = now;
            if (!state.nudged) {
                state.nudged = true;
                ++figures_.dragNudges;
            }
        }
    }
    const auto pointerAt = pointer_.position();
    // The wait message gives the client, expected, pointer and start positions so a drag that
    // never follows can be diagnosed.
    return StepResult::wait("client at " + (at ? toString(*at) : std::string("nowhere")) +
                            ", expected " + toString(state.expected) + "; pointer at " +
                            (pointerAt ? toString(*pointerAt) : std::string("?")) +
                            ", move began at " + toString(state.began));
}

// An odd which takes the centre of the strip img(0) when that element is the topmost one there;
// otherwise the point on the thinnest bar, or the strip's centre when no thinnest bar is found.
QPoint SoakSession::barPoint(const ReticleWindow& window, long which) const
{
    const x11test::DesignGeometry geometry(window.design(), window.dpi());
    // The thinnest bar (a one-pixel line in most designs), or the middle of
    // the title strip's bar img(0), where that is not covered.
    const DesignElement* strip = window.design().find("img", 0);
    if (which % 2 == 1 && strip != nullptr &&
        geometry.topmostAt(geometry.centreOf(*strip)) == strip) {
        return geometry.centreOf(*strip);
    }
    const auto thinnest = geometry.pointOnThinnestBar();
    return thinnest ? *thinnest : geometry.centreOf(*strip);
}

// ---- The end --------------------------------------------------------------------------

Step SoakSession::checkAllRegions(const char* when)
{
    // Each reticle is checked against its own current state at its current position, so this holds
    // whichever state the toggles left.
    return {std::string("every region equals its elements' union, ") + when, [this] {
                for (int i = 0; i < kReticleCount; ++i) {
                    ReticleWindow* window = reticle(i);
                    if (window == nullptr) {
                        return StepResult::failed(std::string(designs::all()[i]->windowName) +
                                                  " is not open");
                    }
                    const auto at = origin(*window);
                    if (!at) {
                        return StepResult::wait(nameOf(*window) + " has no position");
                    }
                    if (auto mismatch = stateMismatch(*window, window->isTransparent(), *at)) {
                        return StepResult::wait(nameOf(*window) + ": " + *mismatch);
                    }
                }
                figures_.regionChecks += kReticleCount;
                return StepResult::done();
            }};
}

std::vector<Step> SoakSession::ending()
{
    std::vector<Step> steps = openAll();
    // Which toggles are needed is known only when this step runs, so they are built then and
    // inserted next.
    steps.push_back({"every reticle transparent", [this] {
                         std::vector<Step> toggles;
                         for (int i = 0; i < kReticleCount; ++i) {
                             auto part = toggleTo(i, true);
                             std::move(part.begin(), part.end(), std::back_inserter(toggles));
                         }
                         runner_.insertNext(std::move(toggles));
                         return StepResult::done();
                     }});
    steps.push_back(checkAllRegions("before the main window closes"));
    // Shared by the close step, which stores the main window's X id, and the check after it, which
    // waits for that X window to go.
    auto mainId = std::make_shared<x11test::XId>(0);
    steps.push_back({"close the main window", [this, mainId] {
                         shell::MainWindow* main = app_.mainWindow();
                         if (main == nullptr) {
                             return StepResult::failed("already gone");
                         }
                         *mainId = main->winId();
                         main->close();
                         return StepResult::done();
                     }});
    // The main window may take time to go, but a menu window missing or not viewable fails at
    // once, since nothing would bring it back.
    steps.push_back({"main window gone, the nine windows still shown", [this, mainId] {
                         if (app_.mainWindow() != nullptr || x11test::windowExists(x_, *mainId)) {
                             return StepResult::wait("the main window is still there");
                         }
                         for (int i = 0; i < static_cast<int>(kMenuEntries.size()); ++i) {
                             const QWidget* window = menuWindow(i);
                             if (window == nullptr || !x11test::isViewable(x_, window->winId())) {
                                 return StepResult::failed(std::string(kMenuEntries[i].windowName) +
                                                           " went with the main window");
                             }
                         }
                         return StepResult::done();
                     }});
    // The reticles still answer: each toggled there and back, one dragged.
    for (int i = 0; i < kReticleCount; ++i) {
        // Every reticle starts this loop transparent, so the Qt click makes it windowed and the
        // real click makes it transparent again.
        for (const ToggleWay way : {ToggleWay::QtClick, ToggleWay::RealClick}) {
            auto part = toggle(i, way);
            std::move(part.begin(), part.end(), std::back_inserter(steps));
        }
    }
    auto dragged = drag(0);
    std::move(dragged.begin(), dragged.end(), std::back_inserter(steps));
    steps.push_back(checkAllRegions("after the main window closed"));
    // "X" on the centring scale, the largest window, clicked for real.
    const int last = kReticleCount - 1;
    auto state = std::make_shared<ActionState>();
    steps.push_back(raise(last, state));
    steps.push_back({"click X", [this, last] {
                         ReticleWindow* window = reticle(last);
                         const auto at = origin(*window);
                         if (!at) {
                             return StepResult::failed("no position");
                         }
                         // The time is taken before the click, so the end is measured from the
                         // click on.
                         figures_.ended = std::chrono::steady_clock::now();
                         return pointer_.click(*at + closeLabelCentre(*window))
                                    ? StepResult::done()
                                    : StepResult::failed("pointer click failed");
                     }});
    // This step never reports done: the session is over when the click ends the event loop, and
    // kEndTimeout bounds the wait.
    steps.push_back(
        {"the program ends", [] { return StepResult::wait("the event loop runs"); }, kEndTimeout});
    return steps;
}

// ---- What shows now -------------------------------------------------------------------

QWidget* SoakSession::menuWindow(int item) const
{
    // Null when the window of that menu item is not open.
    return app_.windows().find(kMenuEntries[static_cast<std::size_t>(item)].windowName);
}

ReticleWindow* SoakSession::reticle(int index) const
{
    const ReticleDesign* design = designs::all()[static_cast<std::size_t>(index)];
    return qobject_cast<ReticleWindow*>(app_.windows().find(design->windowName));
}

// Read from the X server, not from Qt, so it reflects moves the window manager made; nullopt when
// the position cannot be read.
std::optional<QPoint> SoakSession::origin(const QWidget& window)
{
    return x11test::rootPosition(x_, window.winId());
}

// transparentRegion() must always equal the elements' union; when transparent, the mask and a
// shaped X bounding shape must equal it too, and when windowed the mask must be empty and the X
// shape must cover the whole window.
std::optional<std::string> SoakSession::regionMismatch(ReticleWindow& window)
{
    const QRegion expected = elementUnion(window);
    if (auto mismatch = sameRegion("transparentRegion()", window.transparentRegion(), expected)) {
        return mismatch;
    }
    if (window.isTransparent()) {
        if (auto mismatch = sameRegion("mask()", window.mask(), expected)) {
            return mismatch;
        }
    } else if (!window.mask().isEmpty()) {
        return "windowed with the mask " + x11test::describe(window.mask());
    }
    const auto shape = x11test::boundingShape(x_, window.winId());
    const auto size = x11test::windowSize(x_, window.winId());
    if (!shape || !size) {
        return std::string("no X window");
    }
    if (window.isTransparent() &&
        (!shape->shaped || !x11test::samePixels(shape->region, expected))) {
        return "X shape: " + x11test::describeDifference(shape->region, expected);
    }
    if (!window.isTransparent() &&
        !x11test::samePixels(shape->region, QRect(QPoint(0, 0), *size))) {
        return "X shape of the windowed state: " + x11test::describe(shape->region);
    }
    return std::nullopt;
}

// Checked in order: the transparent flag, the toggle caption (Finestra when transparent,
// Trasparente when windowed), the regions, the position and, with a window manager, the frame:
// none when transparent, a top extent above 0 when windowed.
std::optional<std::string> SoakSession::stateMismatch(ReticleWindow& window, bool transparent,
                                                      QPoint expectedOrigin)
{
    if (window.isTransparent() != transparent) {
        return std::string("IsTransparent is ") + (window.isTransparent() ? "true" : "false");
    }
    const QString caption = QString::fromLatin1(transparent ? "Finestra" : "Trasparente");
    if (window.toggleCaption() != caption) {
        return "the toggle label reads " + window.toggleCaption().toStdString();
    }
    if (auto mismatch = regionMismatch(window)) {
        return mismatch;
    }
    const auto at = origin(window);
    if (at != expectedOrigin) {
        return "client at " + (at ? toString(*at) : std::string("nowhere")) + ", expected " +
               toString(expectedOrigin);
    }
    if (windowManager_) {
        const auto frame = x11test::frameExtents(x_, window.winId());
        if (transparent && frame && !frame->isNull()) {
            return std::string("still framed");
        }
        if (!transparent && (!frame || frame->top() <= 0)) {
            return std::string("not framed");
        }
    }
    return std::nullopt;
}

} // namespace zentaro::soak
