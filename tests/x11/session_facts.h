// The facts of the desktop session a test runs in, which
// scripts/x11-session.sh writes to the JSON file that ZENTARO_TEST_SESSION
// names; read here alone.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace zentaro::x11test {

struct SessionFacts
{
    std::string desktop = "none";  ///< the desktop's name (scripts/desktops/sessions.json)
    std::string server = "xvfb";   ///< the X server of an X11 session: xvfb or xvnc
    std::string pixels = "root";   ///< where the screen's pixels can be read: root, grim, none
    std::string pointer = "xtest"; ///< how a drag reaches the move: xtest, mutter, wlr, none
    bool maximises = true;         ///< whether the window manager maximises windows
    /// Whether the compositor keeps the program's windows on top by a rule
    /// of the session's own (labwc), which the X window learns nothing of.
    bool aboveByRule = false;
    /// The window manager the session started (X11 sessions with one).
    std::optional<pid_t> windowManagerPid;
    /// The file that holds the current window manager's pid: a test that
    /// restarts it writes the new pid there, so that the session stops it
    /// too; empty without a window manager.
    std::string windowManagerPidFile;
    /// XDG_CONFIG_HOME for a restarted window manager, so that it reads the
    /// same (system default) settings; empty without a window manager.
    std::string windowManagerConfigHome;
};

/// The session's facts; the defaults above outside a session.
SessionFacts sessionFacts();

} // namespace zentaro::x11test
