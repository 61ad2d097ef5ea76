// The program's diagnostics, off by default. A user who sees a reticle do
// something odd runs the program with them on and sends the output:
//   QT_LOGGING_RULES='zentaro.*.debug=true' zentaro
#pragma once

#include <QLoggingCategory>

namespace zentaro::platform {

/// The window manager as the program learnt it (zentaro.session).
Q_DECLARE_LOGGING_CATEGORY(lcSession)
/// Each frame change: its facts, its plan, each phase and the answers that
/// moved it on (zentaro.frame).
Q_DECLARE_LOGGING_CATEGORY(lcFrame)
/// Each move by a drag: the route it takes (zentaro.move).
Q_DECLARE_LOGGING_CATEGORY(lcMove)
/// The monitors after a change, and where a reticle went (zentaro.screens).
Q_DECLARE_LOGGING_CATEGORY(lcScreens)

} // namespace zentaro::platform
