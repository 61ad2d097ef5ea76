// The pointer of a Wayland session, driven through the compositor's own
// input by a helper process: mutter_pointer.py (Mutter's remote desktop
// interface) or wlr_pointer (the wlroots virtual pointer protocol). XTest
// reaches XWayland's clients there, but not the compositor's move that a
// drag on a bar starts.
#pragma once

#include "child_process.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QPointF>

#include <optional>
#include <string>
#include <vector>

namespace zentaro::x11test {

/// One helper process, alive as long as this object; its pointer (Mutter's
/// remote desktop session, the virtual pointer) goes with it. Each call
/// returns once the compositor has accepted the event; what the event leads
/// to (a move begun, a window moved) is for the caller to wait for.
class CompositorPointerClient
{
public:
    /// Starts the helper `argv`, which speaks mutter_pointer.py's commands
    /// on stdin and stdout.
    explicit CompositorPointerClient(std::vector<std::string> argv);

    /// Moves the pointer to `screenPoint`.
    ::testing::AssertionResult moveTo(QPoint screenPoint);
    /// Moves the pointer to a position within a pixel (mutter_pointer.py
    /// alone: the wlroots virtual pointer takes whole positions).
    ::testing::AssertionResult moveTo(QPointF screenPosition);
    /// Moves the pointer by `delta` (pixels).
    ::testing::AssertionResult moveBy(QPoint delta);
    /// Presses the left button.
    ::testing::AssertionResult press();
    /// Releases the left button.
    ::testing::AssertionResult release();

private:
    /// Sends one command line and waits for its answer.
    ::testing::AssertionResult command(const std::string& line);

    ChildProcess helper_;
    /// How much of the helper's output has been read as answers.
    std::size_t answered_ = 0;
};

} // namespace zentaro::x11test
