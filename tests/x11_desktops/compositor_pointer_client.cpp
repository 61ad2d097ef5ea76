/*
 * Drives the pointer by writing one text command per line to a helper process and reading one
 * answer line back for each. Every public method builds its command string and goes through
 * command(), which writes the line and then polls the helper's accumulated output from answered_
 * onward for the next newline. Because answered_ moves past each line it consumes, answers pair
 * with commands in order. A reply of "ok" succeeds; any other reply, an ended helper or no answer
 * in time fails with the command named.
 */
#include "compositor_pointer_client.h"

#include "wait.h"

#include <sstream>
#include <utility>

namespace zentaro::x11test {

CompositorPointerClient::CompositorPointerClient(std::vector<std::string> argv)
    : helper_(ChildOptions{std::move(argv), {}, {}, true, true})
{
}

::testing::AssertionResult CompositorPointerClient::moveTo(QPoint screenPoint)
{
    return command("moveto " + std::to_string(screenPoint.x()) + " " +
                   std::to_string(screenPoint.y()));
}

::testing::AssertionResult CompositorPointerClient::moveTo(QPointF screenPosition)
{
    std::ostringstream line;
    // A stream keeps the fractional part that std::to_string would pad to six decimals: 12.5 is
    // written as "12.5".
    line << "moveto " << screenPosition.x() << " " << screenPosition.y();
    return command(line.str());
}

::testing::AssertionResult CompositorPointerClient::moveBy(QPoint delta)
{
    return command("move " + std::to_string(delta.x()) + " " + std::to_string(delta.y()));
}

::testing::AssertionResult CompositorPointerClient::press()
{
    return command("press");
}

::testing::AssertionResult CompositorPointerClient::release()
{
    return command("release");
}

::testing::AssertionResult CompositorPointerClient::command(const std::string& line)
{
    if (!helper_.writeToStdin(line + "\n")) {
        return ::testing::AssertionFailure()
               << "the compositor's input ended before \"" << line << "\"";
    }
    // Creating the remote desktop session (Mutter) comes first, on the
    // first command.
    std::optional<std::string> answer;
    waitUntil([&] {
        const std::string& out = helper_.output();
        const std::size_t end = out.find('\n', answered_);
        if (end != std::string::npos) {
            answer = out.substr(answered_, end - answered_);
            answered_ = end + 1;
            return true;
        }
        // Stops polling once the helper has exited, so a dead helper fails at once instead of
        // after the whole wait.
        return helper_.exitStatus().has_value();
    });
    // An empty optional compares unequal to "ok", so a missing answer falls through to the last
    // failure.
    if (answer == "ok") {
        return ::testing::AssertionSuccess();
    }
    if (answer) {
        return ::testing::AssertionFailure()
               << "the compositor's input refused \"" << line << "\": " << *answer;
    }
    return ::testing::AssertionFailure()
           << "the compositor's input " << (helper_.exitStatus() ? "ended" : "did not answer")
           << " at \"" << line << "\"";
}

} // namespace zentaro::x11test
