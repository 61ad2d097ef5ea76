/*
 * Turns what a window manager announces into the WindowManager record, and that record into one
 * log line. fromAnnouncements copies the announced facts and asks the quirks functions about the
 * name, and describe reads the fields back in a fixed order.
 */
#include "platform/window_manager.h"

#include "platform/window_manager_quirks.h"

#include <utility>

namespace zentaro::platform {

WindowManager WindowManager::fromAnnouncements(bool runs, bool ownsSelection, std::string name,
                                               bool composites, EwmhSupport supports)
{
    WindowManager wm;
    // A selection owner counts as running even where no redirect was seen, so runs is never false
    // while ownsSelection is true.
    wm.runs = runs || ownsSelection;
    wm.ownsSelection = ownsSelection;
    wm.composites = composites;
    wm.supports = supports;
    // The quirk lookups read the name before it is moved into the record below; if the move came
    // first, they would see a moved-from string.
    wm.keepsAboveOverFullScreen = platform::keepsAboveWindowsOverFullScreen(name);
    wm.showsPixelsOutsideTheShape = platform::showsPixelsOutsideTheShape(name);
    wm.keepsShadowDecidedBeforeShape = platform::keepsShadowDecidedBeforeShape(name);
    wm.name = std::move(name);
    return wm;
}

std::string WindowManager::describe() const
{
    // Where nothing runs, none of the other fields is described.
    if (!runs) {
        return "none";
    }
    std::string text = '"' + name + '"';
    text += ownsSelection ? " owns WM_S0" : " owns no WM_S0";
    text += composites ? ", composites" : ", no compositor";
    text += "; supports:";
    // The table fixes the order of the labels: with only above and close announced, the text ends
    // "; supports: above close".
    const std::pair<bool, const char*> features[] = {
        {supports.wmState, " state"},        {supports.above, " above"},
        {supports.below, " below"},          {supports.sticky, " sticky"},
        {supports.maximized, " maximized"},  {supports.fullScreen, " fullscreen"},
        {supports.frameExtents, " extents"}, {supports.moveResize, " moveresize"},
        {supports.closeWindow, " close"},
    };
    for (const auto& [supported, label] : features) {
        if (supported) {
            text += label;
        }
    }
    text += keepsAboveOverFullScreen ? "; kept-above frameless stays managed"
                                     : "; kept-above frameless leaves it";
    if (showsPixelsOutsideTheShape) {
        text += "; shows pixels outside the shape";
    }
    if (keepsShadowDecidedBeforeShape) {
        text += "; shadow decided before the shape";
    }
    return text;
}

} // namespace zentaro::platform
