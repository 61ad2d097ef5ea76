#include "platform/x11_window.h"

#include "platform/x11_core.h"

#include <QWidget>

#include <xcb/shape.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zentaro::platform::x11 {

using core::connection;
using core::nativeId;
using core::Reply;

namespace {

/// EWMH _NET_WM_STATE actions.
constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;
/// EWMH source indication: a request from an ordinary application.
constexpr std::uint32_t kSourceApplication = 1;
/// _NET_WM_MOVERESIZE's direction that ends a move or resize (EWMH).
constexpr std::uint32_t kMoveResizeCancel = 11;

/// The window's ancestor just below the root: the window manager's frame,
/// or the window itself when nothing reparented it.
xcb_window_t outermostAncestor(xcb_connection_t* c, xcb_window_t window)
{
    xcb_window_t current = window;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            return current;
        }
        current = tree->parent;
    }
}

/// Where the X server has the pointer and its buttons, seen from `window`.
Reply<xcb_query_pointer_reply_t> queryPointer(xcb_connection_t* c, xcb_window_t window)
{
    return Reply<xcb_query_pointer_reply_t>(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr));
}

} // namespace

bool onX11()
{
    return connection() != nullptr;
}

void sync()
{
    if (xcb_connection_t* c = connection()) {
        const Reply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

bool windowManagerRunning()
{
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return false;
    }
    // Every ICCCM window manager owns the WM_S<screen> selection (not every
    // one sets _NET_SUPPORTING_WM_CHECK: Mutter 43 on X11 does not). The
    // program uses the first screen, as Qt does on one X server.
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, core::atom(c, "WM_S0")), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

std::string windowManagerName()
{
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return {};
    }
    const auto [supportingCheck, name, utf8] =
        core::atoms<3>(c, {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"});
    const auto checkWindowOf = [&](xcb_window_t of) -> xcb_window_t {
        const auto reply = core::property(c, of, supportingCheck, XCB_ATOM_WINDOW, 1);
        const auto windows = core::words(reply);
        return windows.empty() ? static_cast<xcb_window_t>(XCB_WINDOW_NONE) : windows.front();
    };
    const xcb_window_t check = checkWindowOf(core::rootWindow(c));
    // EWMH: the check window names itself as well; a stale one does not.
    if (check == XCB_WINDOW_NONE || checkWindowOf(check) != check) {
        return {};
    }
    constexpr std::uint32_t kMaxNameWords = 64;
    const auto reply = core::property(c, check, name, utf8, kMaxNameWords);
    if (!reply || reply->format != 8) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::optional<WmStates> wmStates(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return std::nullopt;
    }
    // Two round trips: the atoms together, then the property.
    const auto [state, above, below, sticky, horizontal, vertical] = core::atoms<6>(
        c, {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY",
            "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"});
    constexpr std::uint32_t kMaxStates = 64;
    const auto reply = core::property(c, id, state, XCB_ATOM_ATOM, kMaxStates);
    WmStates states;
    for (const std::uint32_t atom : core::words(reply)) {
        states.above = states.above || atom == above;
        states.below = states.below || atom == below;
        states.sticky = states.sticky || atom == sticky;
        states.maximizedHorizontally = states.maximizedHorizontally || atom == horizontal;
        states.maximizedVertically = states.maximizedVertically || atom == vertical;
    }
    return states;
}

void requestMaximized(const QWidget& window, bool maximized)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    core::sendToRoot(c, id, core::atom(c, "_NET_WM_STATE"),
                     {maximized ? kStateAdd : kStateRemove,
                      core::atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                      core::atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"), kSourceApplication, 0});
}

std::optional<QRect> clientRect(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return std::nullopt;
    }
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    if (!origin) {
        return std::nullopt;
    }
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

void requestClientRect(const QWidget& window, QRect deviceRect)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    const std::array<std::uint32_t, 4> values = {static_cast<std::uint32_t>(deviceRect.x()),
                                                 static_cast<std::uint32_t>(deviceRect.y()),
                                                 static_cast<std::uint32_t>(deviceRect.width()),
                                                 static_cast<std::uint32_t>(deviceRect.height())};
    xcb_configure_window(c, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values.data());
    xcb_flush(c);
}

void setUnshadowed(const QWidget& window, bool unshadowed)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    const xcb_atom_t frameExtents = core::atom(c, "_GTK_FRAME_EXTENTS");
    const xcb_atom_t shadow = core::atom(c, "_COMPTON_SHADOW");
    const xcb_window_t outermost = outermostAncestor(c, id);
    if (unshadowed) {
        constexpr std::array<std::uint32_t, 4> kNoExtents = {0, 0, 0, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, frameExtents, XCB_ATOM_CARDINAL, 32,
                            kNoExtents.size(), kNoExtents.data());
        constexpr std::uint32_t kNoShadow = 0;
        for (const xcb_window_t w : {id, outermost}) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, shadow, XCB_ATOM_CARDINAL, 32, 1,
                                &kNoShadow);
        }
    } else {
        xcb_delete_property(c, id, frameExtents);
        xcb_delete_property(c, id, shadow);
        xcb_delete_property(c, outermost, shadow);
    }
    xcb_flush(c);
}

void writeKeptStates(const QWidget& window, const WmStates& states)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    std::vector<xcb_atom_t> atoms;
    if (states.above) {
        atoms.push_back(core::atom(c, "_NET_WM_STATE_ABOVE"));
    } else if (states.below) {
        atoms.push_back(core::atom(c, "_NET_WM_STATE_BELOW"));
    }
    if (states.sticky) {
        atoms.push_back(core::atom(c, "_NET_WM_STATE_STICKY"));
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, core::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void requestKeptStates(const QWidget& window, const WmStates& states)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    const auto add = [&](const char* state) {
        core::sendToRoot(c, id, core::atom(c, "_NET_WM_STATE"),
                         {kStateAdd, core::atom(c, state), 0, kSourceApplication, 0});
    };
    if (states.above) {
        add("_NET_WM_STATE_ABOVE");
    } else if (states.below) {
        add("_NET_WM_STATE_BELOW");
    }
    if (states.sticky) {
        add("_NET_WM_STATE_STICKY");
    }
}

void withdraw(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    xcb_unmap_window(c, id);
    // ICCCM 4.1.4: the synthetic UnmapNotify tells the window manager that
    // the client withdraws the window, rather than iconifying it.
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = core::rootWindow(c);
    event.window = id;
    event.from_configure = 0;
    xcb_send_event(c, 0, core::rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

bool isWithdrawn(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return true;
    }
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    if (!tree || tree->parent != tree->root) {
        return false;
    }
    const xcb_atom_t wmState = core::atom(c, "WM_STATE");
    const auto reply = core::property(c, id, wmState, wmState, 1);
    const auto state = core::words(reply);
    // ICCCM: 0 Withdrawn, 1 Normal, 3 Iconic.
    constexpr std::uint32_t kWithdrawnState = 0;
    return state.empty() || state.front() == kWithdrawnState;
}

void mapRaised(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    xcb_map_window(c, id);
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
}

void unmap(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    xcb_unmap_window(c, id);
    xcb_flush(c);
}

void restateOpacity(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    const xcb_atom_t opacity = core::atom(c, "_NET_WM_WINDOW_OPACITY");
    const auto reply = core::property(c, id, opacity, XCB_ATOM_CARDINAL, 1);
    const auto values = core::words(reply);
    if (reply && reply->format == 32 && values.size() == 1) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, opacity, XCB_ATOM_CARDINAL, 32, 1,
                            values.data());
    } else {
        // EWMH: 0xffffffff is fully opaque, as a window without the
        // property is. A change is what a compositor hears, and deleting a
        // property the window does not have makes none.
        constexpr std::uint32_t kOpaque = 0xffffffff;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, opacity, XCB_ATOM_CARDINAL, 32, 1,
                            &kOpaque);
        xcb_delete_property(c, id, opacity);
    }
    xcb_flush(c);
}

void markPositionUserSpecified(const QWidget& window, QPoint deviceOrigin)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    // WM_SIZE_HINTS (ICCCM 4.1.2.3): 18 CARD32, the flags first, then the
    // obsolete x and y that some window managers still read.
    constexpr std::uint32_t kSizeHintsLength = 18;
    constexpr std::uint32_t kUserPosition = 1U << 0;
    std::array<std::uint32_t, kSizeHintsLength> hints{};
    const auto reply =
        core::property(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, kSizeHintsLength);
    const auto present = core::words(reply);
    std::copy_n(present.begin(), std::min(present.size(), hints.size()), hints.begin());
    hints[0] |= kUserPosition;
    hints[1] = static_cast<std::uint32_t>(deviceOrigin.x());
    hints[2] = static_cast<std::uint32_t>(deviceOrigin.y());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsLength, hints.data());
    xcb_flush(c);
}

void markUtility(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    const xcb_atom_t utility = core::atom(c, "_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, core::atom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &utility);
    xcb_flush(c);
}

WatchedAtoms watchedAtoms()
{
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return {};
    }
    return {core::atom(c, "_NET_FRAME_EXTENTS"), core::atom(c, "WM_STATE")};
}

FrameEvent classifyEvent(const QWidget& window, const void* xcbEvent, const WatchedAtoms& atoms)
{
    const xcb_window_t id = nativeId(window);
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    if (id == 0 || event == nullptr) {
        return FrameEvent::None;
    }
    // The window's own structure events only: the program also selects
    // the root's substructure (close requests), which brings copies of
    // those of its windows that lie on the root, and its own synthetic
    // UnmapNotify of a withdrawal.
    switch (event->response_type & ~0x80) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        return configure->window == id && configure->event == id ? FrameEvent::Configured
                                                                 : FrameEvent::None;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        return reparent->window == id && reparent->event == id ? FrameEvent::Reparented
                                                               : FrameEvent::None;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        return unmap->window == id && unmap->event == id ? FrameEvent::Withdrawing
                                                         : FrameEvent::None;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window != id) {
            return FrameEvent::None;
        }
        if (property->atom == atoms.frameExtents) {
            return FrameEvent::FrameExtentsChanged;
        }
        return property->atom == atoms.wmState ? FrameEvent::Withdrawing : FrameEvent::None;
    }
    default:
        return FrameEvent::None;
    }
}

bool frameExtentsShowAFrame(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return false;
    }
    // Left, right, top, bottom (pixels).
    constexpr std::uint32_t kSides = 4;
    const auto reply =
        core::property(c, id, core::atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, kSides);
    const auto sides = core::words(reply);
    return std::any_of(sides.begin(), sides.end(), [](std::uint32_t side) { return side != 0; });
}

std::optional<QRect> reportedClientRect(const QWidget& window, const void* xcbEvent)
{
    const xcb_window_t id = nativeId(window);
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit of the response type marks an event sent with SendEvent.
    constexpr std::uint8_t kSentEvent = 0x80;
    if (id == 0 || event == nullptr || (event->response_type & kSentEvent) == 0 ||
        (event->response_type & ~kSentEvent) != XCB_CONFIGURE_NOTIFY) {
        return std::nullopt;
    }
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    if (configure->window != id || configure->event != id) {
        return std::nullopt;
    }
    return QRect(configure->x, configure->y, configure->width, configure->height);
}

bool setShape(const QWidget& window, std::span<const IntRect> bandedDeviceRects)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return false;
    }
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(bandedDeviceRects.size());
    for (const IntRect& r : bandedDeviceRects) {
        if (!r.isEmpty()) {
            rects.push_back({static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                             static_cast<std::uint16_t>(r.width()),
                             static_cast<std::uint16_t>(r.height())});
        }
    }
    // The input shape as well: the X server clips input to the bounding
    // shape by itself, but XWayland 24.1 and later hand the compositor the
    // input shape alone as the surface's input region, and a window with
    // none would take every click over its whole rectangle there.
    for (const xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT}) {
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                             static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    xcb_flush(c);
    return true;
}

void clearInputShape(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(c);
}

std::optional<bool> leftButtonDown(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return std::nullopt;
    }
    const auto pointer = queryPointer(c, id);
    if (!pointer) {
        return std::nullopt;
    }
    return (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

void cancelMoveResize(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    if (c == nullptr || id == 0) {
        return;
    }
    const auto pointer = queryPointer(c, id);
    if (!pointer) {
        return;
    }
    // The same client message the move was asked with, with the cancel
    // direction.
    core::sendToRoot(c, id, core::atom(c, "_NET_WM_MOVERESIZE"),
                     {static_cast<std::uint32_t>(pointer->root_x),
                      static_cast<std::uint32_t>(pointer->root_y), kMoveResizeCancel,
                      XCB_BUTTON_INDEX_1, kSourceApplication});
}

} // namespace zentaro::platform::x11
