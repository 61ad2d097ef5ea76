/*
 * Carries out the window-level X11 requests that platform/ needs for a top-level QWidget. Each
 * function first resolves the widget to a connection and native id through core::windowOf, and
 * returns early off X11 or before the native window exists. Queries make one or more round trips
 * and read replies through core::property and core::words. Writes queue requests and end with a
 * flush, so they leave before the call returns but are not waited on; sync() is the call that
 * waits. Requests to the window manager go as client messages to the root, while the other writes
 * change the window's own properties, shape or mapping directly. classifyEvent and
 * reportedClientRect judge events from Qt's native filter by their fields and the atom table
 * alone.
 */
#include "platform/x11_window.h"

#include "platform/x11_core.h"

#include <QWidget>

#include <xcb/shape.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zentaro::platform::x11 {

using core::Atom;
using core::atom;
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
    // One query_tree per level, walking up until the parent is the root. A failed query or a
    // parent of none stops at the current window. A client in a frame under the root takes two
    // round trips and yields the frame.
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

WmStates statesOf(std::span<const std::uint32_t> atoms)
{
    WmStates states;
    for (const std::uint32_t a : atoms) {
        // Each flag is ORed over the whole list, so order and duplicates do not matter and unknown
        // atoms are ignored. An empty span gives all-false states.
        states.above = states.above || a == atom(Atom::NetWmStateAbove);
        states.below = states.below || a == atom(Atom::NetWmStateBelow);
        states.sticky = states.sticky || a == atom(Atom::NetWmStateSticky);
        states.maximizedHorizontally =
            states.maximizedHorizontally || a == atom(Atom::NetWmStateMaximizedHorz);
        states.maximizedVertically =
            states.maximizedVertically || a == atom(Atom::NetWmStateMaximizedVert);
    }
    return states;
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
        // The reply is fetched only to be dropped. Waiting for any reply makes the server handle
        // every earlier request first.
        const Reply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

std::optional<WmStates> wmStates(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return std::nullopt;
    }
    // At most 64 atoms are read, and any states past them are not seen.
    constexpr std::uint32_t kMaxStates = 64;
    const auto reply = core::property(c, id, atom(Atom::NetWmState), XCB_ATOM_ATOM, kMaxStates);
    // A window without _NET_WM_STATE, or a failed read, yields all-false states rather than
    // std::nullopt. std::nullopt only means that there is no X window.
    return statesOf(core::words(reply));
}

void requestMaximized(const QWidget& window, bool maximized)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    // EWMH data: action, first property, second property, source, unused. Both maximised atoms go
    // in one message, so the window manager changes both axes together.
    core::sendToRoot(c, id, atom(Atom::NetWmState),
                     {maximized ? kStateAdd : kStateRemove, atom(Atom::NetWmStateMaximizedHorz),
                      atom(Atom::NetWmStateMaximizedVert), kSourceApplication, 0});
}

std::optional<QRect> clientRect(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return std::nullopt;
    }
    // The geometry's x and y are relative to the parent, which is the frame under a reparenting
    // window manager, so only the size is taken from it.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    // Translating the client's (0,0) to the root gives its absolute origin. With no borders, a
    // client at (4,28) inside a frame at (100,50) comes out at (104,78).
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    if (!origin) {
        return std::nullopt;
    }
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

void requestClientRect(const QWidget& window, QRect deviceRect)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    // The value list must follow the order of the mask bits: x, y, width, height.
    const std::array<std::uint32_t, 4> values = {static_cast<std::uint32_t>(deviceRect.x()),
                                                 static_cast<std::uint32_t>(deviceRect.y()),
                                                 static_cast<std::uint32_t>(deviceRect.width()),
                                                 static_cast<std::uint32_t>(deviceRect.height())};
    // On a managed window the server turns this into a request that the window manager decides on.
    // On an override-redirect window it takes effect at once.
    xcb_configure_window(c, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values.data());
    xcb_flush(c);
}

void setUnshadowed(const QWidget& window, bool unshadowed)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    const xcb_atom_t frameExtents = atom(Atom::GtkFrameExtents);
    const xcb_atom_t shadow = atom(Atom::ComptonShadow);
    // The shadow property goes on both windows. When nothing reparented the client, the outermost
    // ancestor is the client itself, and the same write simply happens twice.
    const xcb_window_t outermost = outermostAncestor(c, id);
    if (unshadowed) {
        constexpr std::array<std::uint32_t, 4> kNoExtents = {0, 0, 0, 0};
        // Four zero CARDINALs, replacing any earlier value.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, frameExtents, XCB_ATOM_CARDINAL, 32,
                            kNoExtents.size(), kNoExtents.data());
        constexpr std::uint32_t kNoShadow = 0;
        for (const xcb_window_t w : {id, outermost}) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, shadow, XCB_ATOM_CARDINAL, 32, 1,
                                &kNoShadow);
        }
    } else {
        // Deleting rather than writing another value leaves each compositor its own default again.
        xcb_delete_property(c, id, frameExtents);
        xcb_delete_property(c, id, shadow);
        xcb_delete_property(c, outermost, shadow);
    }
    xcb_flush(c);
}

void writeKeptStates(const QWidget& window, const WmStates& states)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    std::vector<xcb_atom_t> atoms;
    // When both above and below are set, only above is written.
    if (states.above) {
        atoms.push_back(atom(Atom::NetWmStateAbove));
    } else if (states.below) {
        atoms.push_back(atom(Atom::NetWmStateBelow));
    }
    if (states.sticky) {
        atoms.push_back(atom(Atom::NetWmStateSticky));
    }
    // REPLACE drops the maximised states and every other unkept one. With nothing kept, an empty
    // list is written rather than the property being deleted.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(Atom::NetWmState), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void requestKeptStates(const QWidget& window, const WmStates& states)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    // One message per state: the second property slot is 0, so each message adds exactly one atom.
    const auto add = [&](Atom state) {
        core::sendToRoot(c, id, atom(Atom::NetWmState),
                         {kStateAdd, atom(state), 0, kSourceApplication, 0});
    };
    // Same choice as writeKeptStates: above wins over below.
    if (states.above) {
        add(Atom::NetWmStateAbove);
    } else if (states.below) {
        add(Atom::NetWmStateBelow);
    }
    if (states.sticky) {
        add(Atom::NetWmStateSticky);
    }
}

void withdraw(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    // The real unmap goes first, then the synthetic event that marks it as a withdrawal.
    xcb_unmap_window(c, id);
    // ICCCM 4.1.4: the synthetic UnmapNotify tells the window manager that
    // the client withdraws the window, rather than iconifying it.
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    // The event field is the root, as in the notification a window manager gets through its
    // substructure selection there.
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
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return true;
    }
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    // A parent other than the root means the window manager has not yet given the window back. A
    // failed query also counts as not withdrawn.
    if (!tree || tree->parent != tree->root) {
        return false;
    }
    const xcb_atom_t wmState = atom(Atom::WmState);
    // WM_STATE's property type is the WM_STATE atom itself, hence the same atom twice. One word,
    // the state, is enough.
    const auto reply = core::property(c, id, wmState, wmState, 1);
    const auto state = core::words(reply);
    // ICCCM: 0 Withdrawn, 1 Normal, 3 Iconic.
    constexpr std::uint32_t kWithdrawnState = 0;
    // A missing WM_STATE counts as withdrawn. So does a property of another type or format,
    // because words() is then empty.
    return state.empty() || state.front() == kWithdrawnState;
}

void mapRaised(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    xcb_map_window(c, id);
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    // Stack mode ABOVE with no sibling puts the window on top of its siblings. On a managed window
    // this also goes to the window manager as a request.
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
}

void unmap(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    xcb_unmap_window(c, id);
    xcb_flush(c);
}

void restateOpacity(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    const xcb_atom_t opacity = atom(Atom::NetWmWindowOpacity);
    const auto reply = core::property(c, id, opacity, XCB_ATOM_CARDINAL, 1);
    const auto values = core::words(reply);
    // Only a single 32-bit value is written back, unchanged.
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
        // The write and the delete go out together: the compositor sees two property changes, and
        // the window ends as it began, without the property.
        xcb_delete_property(c, id, opacity);
    }
    xcb_flush(c);
}

void markPositionUserSpecified(const QWidget& window, QPoint deviceOrigin)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    // WM_SIZE_HINTS (ICCCM 4.1.2.3): 18 CARD32, the flags first, then the
    // obsolete x and y that some window managers still read.
    constexpr std::uint32_t kSizeHintsLength = 18;
    constexpr std::uint32_t kUserPosition = 1U << 0;
    // Zero-filled, so a window without WM_NORMAL_HINTS, or with a shorter value, gets zeros for
    // every field it lacked.
    std::array<std::uint32_t, kSizeHintsLength> hints{};
    const auto reply =
        core::property(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, kSizeHintsLength);
    const auto present = core::words(reply);
    // At most 18 words are copied, and the full rewrite below drops anything beyond them.
    std::copy_n(present.begin(), std::min(present.size(), hints.size()), hints.begin());
    // Only the user-position bit is added; every flag already read stays set.
    hints[0] |= kUserPosition;
    hints[1] = static_cast<std::uint32_t>(deviceOrigin.x());
    hints[2] = static_cast<std::uint32_t>(deviceOrigin.y());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsLength, hints.data());
    xcb_flush(c);
}

void markUtility(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    const xcb_atom_t utility = atom(Atom::NetWmWindowTypeUtility);
    // REPLACE with a single atom: any other type the window had is dropped.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(Atom::NetWmWindowType), XCB_ATOM_ATOM,
                        32, 1, &utility);
    xcb_flush(c);
}

FrameEvent classifyEvent(const QWidget& window, const void* xcbEvent)
{
    const xcb_window_t id = nativeId(window);
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // Without a native id, no event can belong to the window.
    if (id == 0 || event == nullptr) {
        return FrameEvent::None;
    }
    // The window's own structure events only: the program also selects
    // the root's substructure (close requests), which brings copies of
    // those of its windows that lie on the root, and its own synthetic
    // UnmapNotify of a withdrawal.
    switch (event->response_type & ~0x80) {
    // The sent-event bit was masked off above, so synthetic events are classified like real ones.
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
        // withdraw()'s own synthetic UnmapNotify has the root as its event, so it yields None
        // here.
        return unmap->window == id && unmap->event == id ? FrameEvent::Withdrawing
                                                         : FrameEvent::None;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // PropertyNotify has no event field, only the window whose property changed.
        if (property->window != id) {
            return FrameEvent::None;
        }
        if (property->atom == atom(Atom::NetFrameExtents)) {
            return FrameEvent::FrameExtentsChanged;
        }
        if (property->atom == atom(Atom::NetWmState)) {
            return FrameEvent::StatesChanged;
        }
        // Any WM_STATE change is reported as Withdrawing, whatever value it now holds.
        return property->atom == atom(Atom::WmState) ? FrameEvent::Withdrawing : FrameEvent::None;
    }
    default:
        return FrameEvent::None;
    }
}

bool frameExtentsShowAFrame(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return false;
    }
    // Left, right, top, bottom (pixels).
    constexpr std::uint32_t kSides = 4;
    const auto reply =
        core::property(c, id, atom(Atom::NetFrameExtents), XCB_ATOM_CARDINAL, kSides);
    const auto sides = core::words(reply);
    // Judged by the words that are present. A missing property gives false, and extents of
    // 0,0,28,0 give true.
    return std::any_of(sides.begin(), sides.end(), [](std::uint32_t side) { return side != 0; });
}

std::optional<QRect> reportedClientRect(const QWidget& window, const void* xcbEvent)
{
    const xcb_window_t id = nativeId(window);
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit of the response type marks an event sent with SendEvent.
    constexpr std::uint8_t kSentEvent = 0x80;
    // Only a sent ConfigureNotify counts: its position is the one the window manager reports in
    // root coordinates.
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
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return false;
    }
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(bandedDeviceRects.size());
    for (const IntRect& r : bandedDeviceRects) {
        // Empty rectangles are dropped. If all of them are empty, zero rectangles are sent, which
        // makes the shape empty rather than removing it.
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
        // SO_SET replaces each shape outright. YX_BANDED tells the server that the rectangles
        // already come sorted in y-x bands.
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                             static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    xcb_flush(c);
    // True means the requests were queued and flushed, not that the server accepted them.
    return true;
}

void clearInputShape(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    // A mask of XCB_PIXMAP_NONE removes the input shape altogether, which is not the same as
    // setting an empty one.
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(c);
}

std::optional<bool> leftButtonDown(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return std::nullopt;
    }
    // Asked relative to the window, though only the button mask is read.
    const auto pointer = queryPointer(c, id);
    if (!pointer) {
        return std::nullopt;
    }
    return (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

void cancelMoveResize(const QWidget& window)
{
    const auto [c, id] = core::windowOf(window);
    if (c == nullptr) {
        return;
    }
    // The pointer's root position fills the message's first two fields. Without a reply, nothing
    // is sent.
    const auto pointer = queryPointer(c, id);
    if (!pointer) {
        return;
    }
    // The same client message the move was asked with, with the cancel
    // direction.
    core::sendToRoot(c, id, atom(Atom::NetWmMoveResize),
                     {static_cast<std::uint32_t>(pointer->root_x),
                      static_cast<std::uint32_t>(pointer->root_y), kMoveResizeCancel,
                      XCB_BUTTON_INDEX_1, kSourceApplication});
}

} // namespace zentaro::platform::x11
