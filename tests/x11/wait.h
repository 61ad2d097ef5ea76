// Polling with a deadline: X geometry, shapes, stacking and child processes
// change asynchronously, so tests wait for the condition they expect instead
// of sleeping for a guessed time.
#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zentaro::x11test {

/// Long enough for a loaded CI machine, short enough to fail fast.
inline constexpr std::chrono::milliseconds kDefaultWait{5000};
/// Interval between two checks of a condition.
inline constexpr std::chrono::milliseconds kPollInterval{10};

/// The factor of every wait's bound: ZENTARO_TEST_TIMEOUT_SCALE, which a
/// cross build's tests get where they run under emulation, ten to
/// twenty-five times slower than natively (tests/CMakeLists.txt); 1 unset.
inline int waitScale()
{
    const char* value = std::getenv("ZENTARO_TEST_TIMEOUT_SCALE");
    const int scale = value != nullptr ? std::atoi(value) : 1;
    return scale > 1 ? scale : 1;
}

/// Checks `condition` until it holds or `timeout` (times waitScale()) has
/// passed; returns whether it held. The condition is checked once more at
/// the deadline, so a slow last poll does not fail a condition that has
/// become true.
template <typename Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds timeout = kDefaultWait,
               std::chrono::milliseconds interval = kPollInterval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout * waitScale();
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(interval);
    }
    return condition();
}

} // namespace zentaro::x11test
