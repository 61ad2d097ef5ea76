/*
 * Learns the X11 window manager on first demand and keeps it until an event says it may have
 * changed. knownWindowManager finds or creates one watch object, a named direct child of the
 * application. The watch selects events on the root window and filters every native event. When
 * the root's announcement properties change, a MANAGER message arrives for either selection, or a
 * watched window is destroyed, the cached record is dropped, and the next current() asks the
 * server again.
 */
#include "platform/window_manager_watch.h"

#include "platform/logging.h"
#include "platform/x11_core.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zentaro::platform {

namespace {

using x11::core::Atom;
using x11::core::Reply;

/// The most atoms read from _NET_SUPPORTED: EWMH defines about 80.
constexpr std::uint32_t kMaxSupportedAtoms = 1024;
/// The longest window manager name read, in 32-bit words.
constexpr std::uint32_t kMaxNameWords = 64;
// knownWindowManager looks for this name among the application's direct children, so it is what
// keeps the watch to one per application.
constexpr const char* kWatchName = "zentaro-window-manager-watch";

class WindowManagerWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    WindowManagerWatch(QObject* application, xcb_connection_t* c)
        : QObject(application), c_(c), root_(x11::core::rootWindow(c))
    {
        setObjectName(QLatin1String(kWatchName));
        // The root's property changes and the MANAGER messages sent to it
        // (StructureNotify); Qt's own selection there is kept.
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr));
        // ChangeWindowAttributes replaces this client's whole event mask on the root, so the mask
        // it already had is ORed in. If the attributes reply fails, the mask is just the two bits
        // added here.
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) |
                                   XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        // Flushed so that the selection reaches the server now rather than with some later
        // request.
        xcb_flush(c_);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // The application, as parent, deletes the watch; the filter must go with it so that Qt never
    // calls into a destroyed object.
    ~WindowManagerWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    // Only a call that finds nothing cached talks to the server and logs; later calls return the
    // same record until forget() clears it.
    const WindowManager& current()
    {
        if (!known_) {
            known_ = learn();
            qCDebug(lcSession).noquote()
                << "window manager:" << QString::fromStdString(known_->describe());
        }
        return *known_;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // While nothing is known there is nothing to forget, so events are not examined until the
        // first learn().
        if (eventType != "xcb_generic_event_t" || !known_) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const x11::core::AtomTable& atom = x11::core::atomTable();
        // Masking with 0x7f clears the bit X sets on events sent through SendEvent, so a MANAGER
        // message sent by a new owner is still recognised.
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == root_ && (e->atom == atom[Atom::NetSupported] ||
                                       e->atom == atom[Atom::NetSupportingWmCheck])) {
                forget("the root's announcement changed");
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // In an ICCCM MANAGER message, the second data word is the selection that changed
            // hands.
            if (e->window == root_ && e->type == atom[Atom::Manager] &&
                (e->data.data32[1] == atom[Atom::WmS0] ||
                 e->data.data32[1] == atom[Atom::NetWmCmS0])) {
                forget("a new selection owner");
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            // watched_ holds NONE for a missing selection owner or check window; the test keeps
            // those slots from matching.
            if (e->window != XCB_WINDOW_NONE &&
                std::find(watched_.begin(), watched_.end(), e->window) != watched_.end()) {
                forget("its window went");
            }
            break;
        }
        default:
            break;
        }
        return false; // Qt sees every event as usual
    }

private:
    void forget(const char* why)
    {
        qCDebug(lcSession) << "window manager to learn again:" << why;
        // Clearing the cache is all it does; the next current() learns again, and events up to
        // then are ignored.
        known_.reset();
    }

    WindowManager learn()
    {
        const x11::core::AtomTable& atom = x11::core::atomTable();
        // Every question first, then the answers: one round trip.
        const auto wmOwner = xcb_get_selection_owner(c_, atom[Atom::WmS0]);
        const auto cmOwner = xcb_get_selection_owner(c_, atom[Atom::NetWmCmS0]);
        const auto rootAttributes = xcb_get_window_attributes(c_, root_);
        const auto check =
            xcb_get_property(c_, 0, root_, atom[Atom::NetSupportingWmCheck], XCB_ATOM_WINDOW, 0, 1);
        const auto supported = xcb_get_property(c_, 0, root_, atom[Atom::NetSupported],
                                                XCB_ATOM_ATOM, 0, kMaxSupportedAtoms);
        const Reply<xcb_get_selection_owner_reply_t> wm(
            xcb_get_selection_owner_reply(c_, wmOwner, nullptr));
        const Reply<xcb_get_selection_owner_reply_t> cm(
            xcb_get_selection_owner_reply(c_, cmOwner, nullptr));
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c_, rootAttributes, nullptr));
        const Reply<xcb_get_property_reply_t> checkReply(
            xcb_get_property_reply(c_, check, nullptr));
        const Reply<xcb_get_property_reply_t> supportedReply(
            xcb_get_property_reply(c_, supported, nullptr));

        // A failed reply counts the same as no owner.
        const xcb_window_t owner = wm ? wm->owner : xcb_window_t{XCB_WINDOW_NONE};
        // Only a window manager redirects the root's children.
        const bool redirects =
            attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
        const auto checkWords = x11::core::words(checkReply);
        const xcb_window_t checkWindow =
            checkWords.empty() ? xcb_window_t{XCB_WINDOW_NONE} : checkWords.front();
        std::string name;
        xcb_window_t namedBy = XCB_WINDOW_NONE;
        // The second round trip: the check window's own properties can only be asked for once the
        // root has named it.
        if (checkWindow != XCB_WINDOW_NONE) {
            const auto again = xcb_get_property(
                c_, 0, checkWindow, atom[Atom::NetSupportingWmCheck], XCB_ATOM_WINDOW, 0, 1);
            const auto nameCookie = xcb_get_property(c_, 0, checkWindow, atom[Atom::NetWmName],
                                                     atom[Atom::Utf8String], 0, kMaxNameWords);
            const Reply<xcb_get_property_reply_t> againReply(
                xcb_get_property_reply(c_, again, nullptr));
            const Reply<xcb_get_property_reply_t> nameReply(
                xcb_get_property_reply(c_, nameCookie, nullptr));
            const auto self = x11::core::words(againReply);
            // EWMH: the check window names itself as well; a stale one does not.
            if (!self.empty() && self.front() == checkWindow) {
                namedBy = checkWindow;
                // Only 8-bit data is taken as the name, and its length comes from the reply. At
                // kMaxNameWords 64, that is at most 256 bytes, so a longer name is cut there.
                if (nameReply && nameReply->format == 8) {
                    name.assign(
                        static_cast<const char*>(xcb_get_property_value(nameReply.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(nameReply.get())));
                }
            }
        }
        EwmhSupport supports;
        bool horizontal = false;
        bool vertical = false;
        // Each flag ends true if its atom appears anywhere in the list, so order and duplicates do
        // not matter.
        for (const std::uint32_t a : x11::core::words(supportedReply)) {
            supports.wmState = supports.wmState || a == atom[Atom::NetWmState];
            supports.above = supports.above || a == atom[Atom::NetWmStateAbove];
            supports.below = supports.below || a == atom[Atom::NetWmStateBelow];
            supports.sticky = supports.sticky || a == atom[Atom::NetWmStateSticky];
            horizontal = horizontal || a == atom[Atom::NetWmStateMaximizedHorz];
            vertical = vertical || a == atom[Atom::NetWmStateMaximizedVert];
            supports.fullScreen = supports.fullScreen || a == atom[Atom::NetWmStateFullscreen];
            supports.frameExtents = supports.frameExtents || a == atom[Atom::NetFrameExtents];
            supports.moveResize = supports.moveResize || a == atom[Atom::NetWmMoveResize];
            supports.closeWindow = supports.closeWindow || a == atom[Atom::NetCloseWindow];
        }
        // Maximising is counted as supported only when both directions are announced.
        supports.maximized = horizontal && vertical;

        // Told when either goes: the window manager ended or was replaced.
        watched_ = {owner, namedBy};
        // StructureNotify on the selection owner and the check window brings their DestroyNotify,
        // which the filter turns into forget(). This sets this client's mask on those windows to
        // that one bit.
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        for (const xcb_window_t w : watched_) {
            if (w != XCB_WINDOW_NONE) {
                xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &structure);
            }
        }
        xcb_flush(c_);
        // runs starts from the redirect test alone; fromAnnouncements also counts a WM_S0 owner as
        // running.
        return WindowManager::fromAnnouncements(redirects, owner != XCB_WINDOW_NONE,
                                                std::move(name), cm && cm->owner != XCB_WINDOW_NONE,
                                                supports);
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    // Empty until the first current() and after each forget().
    std::optional<WindowManager> known_;
    // The WM_S0 owner and the check window that named itself, NONE where absent.
    std::array<xcb_window_t, 2> watched_{};
};

} // namespace

// Off X11 (no xcb connection), it returns a default record in which nothing runs, and no watch is
// made.
const WindowManager& knownWindowManager()
{
    static const WindowManager kNone;
    xcb_connection_t* c = x11::core::connection();
    if (c == nullptr) {
        return kNone;
    }
    QObject* application = QCoreApplication::instance();
    // The cast relies on the direct child with kWatchName always being the watch created below.
    auto* watch = static_cast<WindowManagerWatch*>(
        application->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly));
    if (watch == nullptr) {
        // Parented to the application, so it lives until the application goes, and later calls
        // find it by name.
        watch = new WindowManagerWatch(application, c);
    }
    return watch->current();
}

} // namespace zentaro::platform
