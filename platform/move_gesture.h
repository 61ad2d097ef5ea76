// A window's move by the user's left drag, one press at a time: handed to
// the window manager where one moves the window (the native move, as a drag
// on a title bar), followed by the window itself where none does.
//
// Edge behaviour:
//  - At most one move per press: after the window manager's move Qt may
//    never see the release, and a move started at every later motion would
//    glue the window to the pointer.
//  - Press, jitter and release within a moment: the window system has the
//    button up when the drag is handled, and no move is asked for (the
//    window manager would carry the window with the released pointer).
//  - A release the window still sees after the window manager was asked
//    means it had not taken the pointer yet: the move is called off.
//  - Followed by the window itself, the window keeps the pressed pixel under
//    the pointer: it follows the pointer's whole travel since the press,
//    however the motions before the move were merged.
//  - A step from the keyboard (nudge) is a move of its own, through the
//    same window manager or the window itself; steps asked for faster than
//    the window manager places the window add up rather than replace each
//    other.
#pragma once

#include <QPoint>
#include <Qt>

#include <vector>

class QWidget;

namespace zentaro::platform {

class MoveGesture
{
public:
    explicit MoveGesture(QWidget& window) : window_(window) {}

    /// A new press at `globalPointer` (logical pixels); whatever the last
    /// press left (a release the window manager swallowed) no longer counts.
    void press(QPoint globalPointer);
    /// The pressed part is dragged with `buttons` held: the move starts with
    /// the left button alone, once per press.
    void drag(Qt::MouseButtons buttons, QPoint globalPointer);
    /// A motion: while the window follows the pointer itself, it moves with
    /// it; returns whether the motion was the move's.
    bool motion(Qt::MouseButtons buttons, QPoint globalPointer);
    /// A release of `button` at `globalPointer`.
    void release(Qt::MouseButton button, QPoint globalPointer);
    /// Moves the window by `deviceStep` (screen device pixels) from where
    /// it is, or from where the steps still on their way put it.
    void nudge(QPoint deviceStep);

private:
    void follow(QPoint globalPointer);

    QWidget& window_;
    bool startedThisPress_ = false;
    bool systemMoveAsked_ = false;
    bool following_ = false;
    QPoint pressPointer_;
    QPoint pressWindow_;
    // The client's device origin before the steps not yet placed, then each
    // step's target in turn: while the window system shows one of them the
    // later ones are still on their way.
    std::vector<QPoint> nudgePath_;
};

} // namespace zentaro::platform
