#include "platform/logging.h"

namespace zentaro::platform {

// Warnings and above only unless QT_LOGGING_RULES turns the debug lines on.
Q_LOGGING_CATEGORY(lcSession, "zentaro.session", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFrame, "zentaro.frame", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMove, "zentaro.move", QtWarningMsg)
Q_LOGGING_CATEGORY(lcScreens, "zentaro.screens", QtWarningMsg)

} // namespace zentaro::platform
