// The main window's menu as data: each item's name, its caption and the
// window it opens. The main window builds its menu from it; the tests find
// the items, their places and their windows here.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace zentaro::shell {

/// A menu item: its name, its caption ("&" before the access letter) and the
/// name of the window it opens (designs::findByWindowName for a reticle).
struct MenuEntry
{
    std::string_view name;
    std::string_view caption;
    std::string_view windowName;
};

/// The reticle menu's items in menu order, then the command directly on the
/// menu bar. "&Griglia" opens the grid, whose window is captioned
/// "StandardRosso"; the name mnuSatndardRossoFine is spelled as the item has
/// always been named.
inline constexpr std::array<MenuEntry, 9> kMenuEntries{{
    {"mnuStandardBianco", "&StandardBianco", "Form3"},
    {"mnuGriglia", "&Griglia", "Form2"},
    {"mnuSatndardRossoFine", "&StandardRossoFine", "Form4"},
    {"mnuCroceRossa", "&CroceRossa", "Form5"},
    {"mnuCroceRossaMicrometrica", "&CroceRossaMicrometrica", "Form6"},
    {"mnuCampoCCD", "&CampoCCD", "Form7"},
    {"mnuPunto", "&Punto", "Form8"},
    {"mnuCentratore", "&Centratore", "Form10"},
    {"mnuInfo", "&Info", "Form9"},
}};

/// The reticle menu, in menu order.
inline constexpr std::span<const MenuEntry, 8> kReticleMenu{kMenuEntries.data(), 8};

/// The information window's command, directly on the menu bar.
inline constexpr const MenuEntry& kInfoEntry = kMenuEntries[8];

/// The place on the reticle menu (0 = first) of the item that opens
/// `windowName`, or -1 where none does.
constexpr int reticleMenuIndex(std::string_view windowName)
{
    for (std::size_t i = 0; i < kReticleMenu.size(); ++i) {
        if (kReticleMenu[i].windowName == windowName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

/// The window that the item named `name` opens; a name not on the menu does
/// not compile.
consteval std::string_view windowOpenedBy(std::string_view name)
{
    for (const MenuEntry& entry : kMenuEntries) {
        if (entry.name == name) {
            return entry.windowName;
        }
    }
    throw "no such menu item";
}

} // namespace zentaro::shell
