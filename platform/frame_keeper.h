// Keeps a top-level window's client area, and the states the user gave it
// through the window manager, across the adding and removing of the window
// manager's frame.
#pragma once

#include "designs/units.h"
#include "platform/frame_machine.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <optional>
#include <span>

class QWidget;

namespace zentaro::platform {

/// One per window that changes its frame, owned by that window (and a child
/// of it, so that isUnmanaged(window) finds it). Qt rewrites _NET_WM_STATE's
/// "above" and "below" from its flags, and window managers answer a frame
/// change in their own ways (some keep the frame's outer rectangle and give
/// it to the client); the keeper reads the states before the change, carries
/// them into Qt's flags, and then holds the client rectangle until the
/// window manager has answered, for a bounded time. Its phases and their
/// transitions are FrameMachine's (frame_machine.h); the keeper reads the X
/// server, feeds the machine and carries its actions out.
///
/// A window the user keeps above others loses its frame by leaving the
/// window manager altogether, unless the window manager is known to stack
/// "above" windows over a focused full-screen one: withdrawn, then mapped
/// again override-redirect (unmanaged) where it was. Most window managers
/// (openbox, KWin, IceWM, marco, metacity, fluxbox) stack a focused
/// full-screen window over every managed window, "above" ones included, and
/// the wlroots compositors ignore "above" from X11 clients; every one of them
/// leaves unmanaged windows on top. The window manager no longer moves such
/// a window (the caller moves it itself, see isUnmanaged) nor lists it; on
/// the return it manages the window anew, given the kept states before the
/// map.
class FrameKeeper : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    /// How long the keeper waits at most for the window manager's answer to a
    /// frame change, in milliseconds. It normally ends at the answer.
    static constexpr int kHoldBoundMilliseconds = 2000;
    /// How long the keeper waits at most for the window manager to let a
    /// withdrawn window go, in milliseconds. It normally ends at the answer.
    static constexpr int kWithdrawBoundMilliseconds = 1000;

    explicit FrameKeeper(QWidget& window);
    ~FrameKeeper() override;

    /// The transparent state: the window without its frame, visible and hit
    /// by the mouse only inside `bandedDeviceRects` (see applyRegion), its
    /// client area on the same screen pixels and its window manager states
    /// kept. The shape is set before the window leaves the window manager
    /// (a compositor may read it only then), right after the frame change
    /// otherwise.
    void showShaped(std::span<const IntRect> bandedDeviceRects);
    /// The windowed state: the window framed again and whole, its client
    /// area on the same screen pixels.
    void showFramed();

    /// Whether the keeper still waits for the window manager's answer.
    bool isHolding() const
    {
        return machine_.phase() == FrameMachine::Phase::Holding ||
               machine_.phase() == FrameMachine::Phase::Withdrawing;
    }
    /// Whether the window is shown override-redirect, outside the window
    /// manager, or on its way there.
    bool isUnmanaged() const { return machine_.isUnmanaged(); }
    /// Whether `window` is shown override-redirect (see isUnmanaged).
    static bool isUnmanaged(const QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFramed(bool framed, std::span<const IntRect> shape);
    /// Sets `shape` as the window's region when it goes frameless.
    void applyShape(bool framed, std::span<const IntRect> shape);
    void setFlags(Qt::WindowFlags flags);
    void changeFrame(const FrameChangeFacts& facts, const FramePlan& plan);
    void leaveWindowManager(std::span<const IntRect> shape);
    void returnToWindowManager(const FramePlan& plan);
    /// Carries out what the machine answered to an input named `input`.
    void act(FrameMachine::Action action, const char* input);
    void showUnmanaged();
    void finishHold(bool maximize);
    /// Follows the window manager's answers (and the bound) while the
    /// machine waits for them, and stops when it waits for none.
    void followPhase();

    QWidget& window_;
    FrameMachine machine_;
    QTimer bound_;
    bool filtering_ = false;
};

} // namespace zentaro::platform
