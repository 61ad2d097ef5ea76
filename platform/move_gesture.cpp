#include "platform/move_gesture.h"

#include "platform/logging.h"
#include "platform/platform.h"

#include <QWidget>

#include <algorithm>

namespace zentaro::platform {

void MoveGesture::press(QPoint globalPointer)
{
    startedThisPress_ = false;
    systemMoveAsked_ = false;
    following_ = false;
    pressPointer_ = globalPointer;
    // The client area's place: the window may have lost its frame since Qt
    // last measured it, and the pressed pixel is the client's.
    pressWindow_ = window_.geometry().topLeft();
}

void MoveGesture::drag(Qt::MouseButtons buttons, QPoint globalPointer)
{
    if (buttons != Qt::LeftButton || startedThisPress_) {
        return;
    }
    startedThisPress_ = true;
    switch (startSystemMove(window_)) {
    case SystemMove::Started:
        qCDebug(lcMove) << "drag from" << pressPointer_ << "to" << globalPointer
                        << ": the window manager moves the window";
        systemMoveAsked_ = true;
        break;
    case SystemMove::ButtonAlreadyUp:
        // The release is on its way: a click, not a drag.
        qCDebug(lcMove) << "drag from" << pressPointer_ << ": the button is already up, no move";
        break;
    case SystemMove::Refused:
        qCDebug(lcMove) << "drag from" << pressPointer_ << "to" << globalPointer
                        << ": the window follows the pointer itself";
        // No window manager to do it: the window follows the pointer until
        // the release, by its whole travel since the press.
        following_ = true;
        follow(globalPointer);
        break;
    }
}

bool MoveGesture::motion(Qt::MouseButtons buttons, QPoint globalPointer)
{
    if (!following_) {
        return false;
    }
    if (buttons & Qt::LeftButton) {
        follow(globalPointer);
        return true;
    }
    following_ = false;
    return false;
}

void MoveGesture::release(Qt::MouseButton button, QPoint globalPointer)
{
    if (following_) {
        follow(globalPointer);
        qCDebug(lcMove) << "followed the pointer to" << globalPointer << ": window at"
                        << window_.geometry().topLeft();
    }
    following_ = false;
    if (systemMoveAsked_ && button == Qt::LeftButton) {
        // The release came to the program, so the window manager had not yet
        // taken the pointer when the button went up (a quick click with a
        // jitter). Left alone it would start the move now and carry the
        // window with the released pointer until the next click.
        systemMoveAsked_ = false;
        qCDebug(lcMove) << "release at" << globalPointer
                        << "before the window manager took the move: cancelled";
        cancelSystemMove(window_);
    }
}

void MoveGesture::nudge(QPoint deviceStep)
{
    const QPoint now = clientDeviceRect(window_).topLeft();
    const bool onTheWay = !nudgePath_.empty() && now != nudgePath_.back() &&
                          std::find(nudgePath_.begin(), nudgePath_.end(), now) != nudgePath_.end();
    if (!onTheWay) {
        // Placed, or moved otherwise since (a drag, the window manager):
        // from here.
        nudgePath_.assign(1, now);
    }
    nudgePath_.push_back(nudgePath_.back() + deviceStep);
    moveClientTo(window_, nudgePath_.back());
}

void MoveGesture::follow(QPoint globalPointer)
{
    window_.setGeometry(QRect(pressWindow_ + (globalPointer - pressPointer_), window_.size()));
}

} // namespace zentaro::platform
