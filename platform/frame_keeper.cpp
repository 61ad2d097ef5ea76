#include "platform/frame_keeper.h"

#include "platform/logging.h"
#include "platform/platform.h"
#include "platform/window_manager_watch.h"
#include "platform/x11_window.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace zentaro::platform {

namespace {

QDebug operator<<(QDebug debug, const WmStates& s)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "{above " << s.above << ", below " << s.below << ", sticky " << s.sticky
                    << ", maximised " << s.maximizedHorizontally << '/' << s.maximizedVertically
                    << '}';
    return debug;
}

} // namespace

FrameKeeper::FrameKeeper(QWidget& window) : QObject(&window), window_(window)
{
    bound_.setSingleShot(true);
    connect(&bound_, &QTimer::timeout, this, [this] { act(machine_.boundPassed(), "bound"); });
    // A press of the user's, a button's or a key's, ends any hold: the
    // window is theirs to move.
    window_.installEventFilter(this);
}

FrameKeeper::~FrameKeeper()
{
    if (filtering_) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool FrameKeeper::isUnmanaged(const QWidget& window)
{
    const auto* keeper = window.findChild<FrameKeeper*>(QString(), Qt::FindDirectChildrenOnly);
    return keeper != nullptr && keeper->isUnmanaged();
}

void FrameKeeper::showShaped(std::span<const IntRect> bandedDeviceRects)
{
    setFramed(false, bandedDeviceRects);
}

void FrameKeeper::showFramed()
{
    // The frame first: KWin decides on a decoration again when the shape
    // goes, and gives none to a window that still asks for no frame.
    setFramed(true, {});
    // No region at all, rather than the rectangle of the moment: a window
    // enlarged later shows whole.
    clearRegion(window_);
}

void FrameKeeper::setFramed(bool framed, std::span<const IntRect> shape)
{
    const WindowManager& wm = knownWindowManager();
    FrameChangeFacts facts;
    facts.framed = framed;
    facts.client = x11::clientRect(window_);
    facts.states = x11::wmStates(window_).value_or(WmStates{});
    facts.windowManagerRuns = wm.runs;
    facts.keepsAboveOverFullScreen = wm.keepsAboveOverFullScreen;
    const FrameMachine::Phase before = machine_.phase();
    const FramePlan plan = machine_.toggle(facts);
    // A new hold or withdrawal has a bound of its own.
    bound_.stop();
    qCDebug(lcFrame).nospace() << "toggle to " << (framed ? "framed" : "frameless") << ": client "
                               << facts.client.value_or(QRect()) << ", states " << facts.states
                               << ", window manager runs " << facts.windowManagerRuns
                               << ", keeps above over full-screen "
                               << facts.keepsAboveOverFullScreen;
    qCDebug(lcFrame).nospace() << "plan: " << toString(plan.route) << ", leave maximised "
                               << plan.leaveMaximized << ", hold " << plan.hold
                               << ", maximise after " << plan.maximizeAfterHold << "; "
                               << toString(before) << " -> " << toString(machine_.phase());
    switch (plan.route) {
    case FrameRoute::LeaveWindowManager:
        leaveWindowManager(shape);
        break;
    case FrameRoute::ReturnToWindowManager:
        returnToWindowManager(plan);
        applyShape(framed, shape);
        break;
    case FrameRoute::ChangeFrame:
        changeFrame(facts, plan);
        applyShape(framed, shape);
        break;
    }
    followPhase();
}

void FrameKeeper::applyShape(bool framed, std::span<const IntRect> shape)
{
    if (!framed) {
        applyRegion(window_, shape);
    }
}

void FrameKeeper::changeFrame(const FrameChangeFacts& facts, const FramePlan& plan)
{
    // Compositors read these when the frame changes: set before it.
    x11::setUnshadowed(window_, !facts.framed);
    if (plan.leaveMaximized) {
        x11::requestMaximized(window_, false);
    }
    const QRect clientGeometry = window_.geometry();
    setFlags(flagsForFrame(window_.windowFlags(), facts.framed, facts.states));
    if (plan.hold) {
        // A round trip first: the window manager has the maximised state's
        // removal and the new frame hints before the client rectangle is
        // stated (Mutter 48 under Wayland otherwise puts the unmaximised
        // client's place over the request now and then).
        x11::sync();
        // Stated at once, in client coordinates: a window manager that
        // handles the frame change first then places the client right away.
        x11::requestClientRect(window_, machine_.target());
    } else {
        window_.setGeometry(clientGeometry);
    }
}

void FrameKeeper::setFlags(Qt::WindowFlags flags)
{
    if (QWindow* handle = window_.windowHandle()) {
        // Changing the flags on the native window keeps the widget mapped;
        // QWidget::setWindowFlags would re-create it and lose the client
        // position by the frame's size.
        handle->setFlags(flags);
        // Keep the widget's own record of its flags in step, without
        // telling the window system a second time.
        window_.overrideWindowFlags(handle->flags());
    } else {
        window_.setWindowFlags(flags);
    }
}

void FrameKeeper::leaveWindowManager(std::span<const IntRect> shape)
{
    // Shaped before it is withdrawn: a compositor may read the shape when
    // the window comes onto the root and hear of no later change (marco,
    // see the quirks index).
    applyShape(false, shape);
    // Withdrawn first, then flagged: the window manager never sees it
    // undecorated, so it neither moves it nor draws it so for a moment.
    x11::withdraw(window_);
    setFlags(flagsForFrame(window_.windowFlags(), false, machine_.keptStates()) |
             Qt::X11BypassWindowManagerHint);
}

void FrameKeeper::showUnmanaged()
{
    x11::markUtility(window_);
    // The record of what the user set, for the return (and for whoever
    // reads the window's states meanwhile).
    x11::writeKeptStates(window_, machine_.keptStates());
    // The window is its own outermost window now, where picom reads it.
    x11::setUnshadowed(window_, true);
    x11::requestClientRect(window_, machine_.unmanagedRect());
    x11::mapRaised(window_);
}

void FrameKeeper::returnToWindowManager(const FramePlan& plan)
{
    const WmStates& kept = machine_.keptStates();
    x11::unmap(window_);
    setFlags(flagsForFrame(window_.windowFlags() & ~Qt::X11BypassWindowManagerHint, true, kept));
    // Read by the window manager when it takes the window up again, in the
    // place where it is now (not one of the window manager's choosing).
    x11::writeKeptStates(window_, kept);
    x11::setUnshadowed(window_, false);
    if (plan.hold) {
        x11::requestClientRect(window_, machine_.target());
        x11::markPositionUserSpecified(window_, machine_.target().topLeft());
    }
    x11::mapRaised(window_);
    // Some window managers (Mutter) clear the record when they let the
    // unmanaged window go, which may come after it was written: asked for,
    // the states come back whatever the order.
    x11::requestKeptStates(window_, kept);
    if (plan.hold) {
        x11::requestClientRect(window_, machine_.target());
    }
}

void FrameKeeper::act(FrameMachine::Action action, const char* input)
{
    if (action != FrameMachine::Action::None) {
        qCDebug(lcFrame).nospace()
            << input << ": " << toString(action) << "; now " << toString(machine_.phase());
    }
    switch (action) {
    case FrameMachine::Action::None:
        break;
    case FrameMachine::Action::RequestTarget:
        x11::requestClientRect(window_, machine_.target());
        break;
    case FrameMachine::Action::RequestAsideThenTarget:
        // Both at once: the window manager handles them in turn, and the
        // client passes through the rectangle aside within one answer.
        x11::requestClientRect(window_, machine_.aside());
        x11::requestClientRect(window_, machine_.target());
        break;
    case FrameMachine::Action::FinishHold:
        finishHold(false);
        break;
    case FrameMachine::Action::FinishHoldAndMaximize:
        finishHold(true);
        break;
    case FrameMachine::Action::ShowUnmanaged:
        showUnmanaged();
        break;
    case FrameMachine::Action::RestateKeptStates:
        x11::writeKeptStates(window_, machine_.keptStates());
        break;
    }
    followPhase();
}

void FrameKeeper::finishHold(bool maximize)
{
    if (window_.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        // The window manager may have given the client a new outermost
        // window, which is where picom reads its shadow hint.
        x11::setUnshadowed(window_, true);
        // The shape is set by now: it follows the frame change at once. The
        // opacity change reaches the X server after the shape, so a
        // compositor that handles events in order has the shape when it
        // decides again (see the quirks index).
        if (knownWindowManager().keepsShadowDecidedBeforeShape) {
            x11::restateOpacity(window_);
        }
    }
    if (maximize) {
        x11::requestMaximized(window_, true);
    }
}

void FrameKeeper::followPhase()
{
    const FrameMachine::Phase phase = machine_.phase();
    const bool watches = phase != FrameMachine::Phase::Settled;
    if (watches != filtering_) {
        if (watches) {
            QCoreApplication::instance()->installNativeEventFilter(this);
        } else {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
        filtering_ = watches;
    }
    if (phase == FrameMachine::Phase::Holding) {
        if (!bound_.isActive() || bound_.interval() != kHoldBoundMilliseconds) {
            bound_.start(kHoldBoundMilliseconds);
        }
    } else if (phase == FrameMachine::Phase::Withdrawing) {
        if (!bound_.isActive() || bound_.interval() != kWithdrawBoundMilliseconds) {
            bound_.start(kWithdrawBoundMilliseconds);
        }
    } else {
        bound_.stop();
    }
}

bool FrameKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const x11::FrameEvent event = x11::classifyEvent(window_, message);
    if (event == x11::FrameEvent::None) {
        return false;
    }
    switch (machine_.phase()) {
    case FrameMachine::Phase::Settled:
        break;
    case FrameMachine::Phase::Withdrawing:
        act(machine_.withdrawalAnswer(x11::isWithdrawn(window_)), "withdrawal answer");
        break;
    case FrameMachine::Phase::Unmanaged:
        if (event == x11::FrameEvent::StatesChanged) {
            const WmStates now = x11::wmStates(window_).value_or(WmStates{});
            qCDebug(lcFrame) << "answer: states" << now << "kept" << machine_.keptStates();
            act(machine_.statesChanged(now), "states");
        }
        break;
    case FrameMachine::Phase::Holding: {
        const std::optional<QRect> client = x11::clientRect(window_);
        switch (event) {
        case x11::FrameEvent::Reparented:
            qCDebug(lcFrame) << "answer: reparented, client" << client.value_or(QRect());
            act(machine_.reparented(client), "reparented");
            break;
        case x11::FrameEvent::FrameExtentsChanged: {
            const bool showAFrame = x11::frameExtentsShowAFrame(window_);
            qCDebug(lcFrame) << "answer: frame extents, a frame" << showAFrame << "client"
                             << client.value_or(QRect());
            act(machine_.frameExtents(showAFrame, client), "frame extents");
            break;
        }
        case x11::FrameEvent::Configured: {
            const std::optional<QRect> reported = x11::reportedClientRect(window_, message);
            qCDebug(lcFrame) << "answer: configured, client" << client.value_or(QRect())
                             << "reported" << reported.value_or(QRect());
            act(machine_.configured(client, reported), "configured");
            break;
        }
        case x11::FrameEvent::Withdrawing:
        case x11::FrameEvent::StatesChanged:
        case x11::FrameEvent::None:
            break;
        }
        break;
    }
    }
    return false; // Qt handles every event as usual
}

bool FrameKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const bool userPress =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress;
    if (watched == &window_ && userPress) {
        act(machine_.pressed(), event->type() == QEvent::KeyPress ? "key" : "press");
    }
    return false;
}

} // namespace zentaro::platform
