#include "platform/close_requests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#if __has_include(<QtGui/qguiapplication_platform.h>) && __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define ZENTARO_HAVE_XCB 1
#endif

namespace zentaro::platform {

#ifdef ZENTARO_HAVE_XCB

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

/// The most atoms read from _NET_SUPPORTED: EWMH defines about 80.
constexpr std::uint32_t kMaxSupportedAtoms = 1024;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

class CloseRequestWatch : public QAbstractNativeEventFilter
{
public:
    CloseRequestWatch(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection), root_(root),
          closeWindow_(internAtom(connection, "_NET_CLOSE_WINDOW")),
          supported_(internAtom(connection, "_NET_SUPPORTED"))
    {
        for (std::size_t i = 0; i < kWindowManagerRequests.size(); ++i) {
            windowManagerRequests_[i] = internAtom(connection, kWindowManagerRequests[i]);
        }
        // A client message sent to the root for the window manager reaches
        // every client that selects SubstructureNotify there. Qt selects
        // events on the root of its own: they are kept.
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, root_), nullptr));
        const std::uint32_t mask =
            (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || closeWindow_ == XCB_ATOM_NONE) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->type != closeWindow_) {
            // The other requests to the window manager now reach the program
            // as well, naming its windows (its own moves among them); Qt
            // would warn of each as a message it does not know.
            return std::find(windowManagerRequests_.begin(), windowManagerRequests_.end(),
                             request->type) != windowManagerRequests_.end();
        }
        QWidget* window = topLevelWithId(request->window);
        if (window == nullptr || windowManagerCloses()) {
            return true;
        }
        // Closed from the event loop, not from inside Qt's event dispatch:
        // the close may delete the window.
        QMetaObject::invokeMethod(
            window,
            [target = QPointer<QWidget>(window)] {
                if (target) {
                    target->close();
                }
            },
            Qt::QueuedConnection);
        // Handled: Qt, which knows no such message, is not given it.
        return true;
    }

private:
    static QWidget* topLevelWithId(xcb_window_t id)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (static_cast<xcb_window_t>(widget->internalWinId()) == id && id != 0) {
                return widget;
            }
        }
        return nullptr;
    }

    /// Whether the window manager says it handles the request itself; read
    /// anew each time, as another window manager may have taken over.
    bool windowManagerCloses() const
    {
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, root_, supported_,
                                                    XCB_ATOM_ATOM, 0, kMaxSupportedAtoms),
                                   nullptr));
        if (!reply || reply->format != 32) {
            return false;
        }
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == closeWindow_) {
                return true;
            }
        }
        return false;
    }

    /// The client messages that EWMH and ICCCM send to the root for the
    /// window manager alone, besides the close request.
    static constexpr std::array<const char*, 8> kWindowManagerRequests = {
        "_NET_WM_MOVERESIZE",  "_NET_MOVERESIZE_WINDOW",
        "_NET_ACTIVE_WINDOW",  "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_RESTACK_WINDOW", "_NET_WM_DESKTOP",
        "WM_CHANGE_STATE",     "_KDE_WM_CHANGE_STATE"};

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t closeWindow_;
    xcb_atom_t supported_;
    std::array<xcb_atom_t, kWindowManagerRequests.size()> windowManagerRequests_{};
};

} // namespace

void honourCloseRequests()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    static CloseRequestWatch* watch = nullptr;
    if (watch != nullptr) {
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Lives as long as the application, which removes its filters when it goes.
    watch = new CloseRequestWatch(connection, root);
    QCoreApplication::instance()->installNativeEventFilter(watch);
}

#else

void honourCloseRequests() {}

#endif

} // namespace zentaro::platform
