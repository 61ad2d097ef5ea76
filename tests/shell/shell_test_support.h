// Helpers shared by the shell's widget tests.
#pragma once

#include "designs/design.h"
#include "designs/designs.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <memory>
#include <string_view>

namespace shell_test {

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The visible top-level windows, menus and other popups left out.
inline QWidgetList visibleWindows()
{
    QWidgetList windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window) {
            windows.append(widget);
        }
    }
    return windows;
}

/// The action named `name` of the main window's menu bar or reticle menu.
inline QAction* menuAction(const zentaro::shell::MainWindow& window, std::string_view name)
{
    return window.findChild<QAction*>(toQString(name));
}

/// The reticle menu's window list, rebuilt as when it drops down: the
/// actions after its separator.
inline QList<QAction*> windowList(QMenu& menu)
{
    emit menu.aboutToShow();
    QList<QAction*> entries;
    bool afterSeparator = false;
    for (QAction* action : menu.actions()) {
        if (afterSeparator) {
            entries.append(action);
        }
        afterSeparator = afterSeparator || action->isSeparator();
    }
    return entries;
}

using zentaro::shell::kInfoEntry;
using zentaro::shell::kMenuEntries;
using zentaro::shell::kReticleMenu;
using zentaro::shell::MenuEntry;

/// The information window's caption.
inline constexpr std::string_view kInfoWindowCaption = "Info Zentaro 1.3";

/// The caption of the window that `entry` opens: its design's, or the
/// information window's.
inline QString windowCaption(const MenuEntry& entry)
{
    if (entry.name == kInfoEntry.name) {
        return toQString(kInfoWindowCaption);
    }
    const zentaro::ReticleDesign* design = zentaro::designs::findByWindowName(entry.windowName);
    return design != nullptr ? toQString(design->caption) : QString();
}

} // namespace shell_test
