#include "platform/close_requests.h"

#include "platform/x11_core.h"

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

namespace zentaro::platform {

namespace {

using x11::core::Reply;

/// The most atoms read from _NET_SUPPORTED: EWMH defines about 80.
constexpr std::uint32_t kMaxSupportedAtoms = 1024;
/// The watch's name among the application's children: one per application.
constexpr const char* kWatchName = "zentaro-close-request-watch";

class CloseRequestWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    CloseRequestWatch(QObject* application, xcb_connection_t* connection, xcb_window_t root)
        : QObject(application), connection_(connection), root_(root),
          closeWindow_(x11::core::atom(connection, "_NET_CLOSE_WINDOW")),
          supported_(x11::core::atom(connection, "_NET_SUPPORTED")),
          windowManagerRequests_(x11::core::atoms(connection, kWindowManagerRequests))
    {
        setObjectName(QLatin1String(kWatchName));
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
        const auto reply =
            x11::core::property(connection_, root_, supported_, XCB_ATOM_ATOM, kMaxSupportedAtoms);
        const auto atoms = x11::core::words(reply);
        return std::find(atoms.begin(), atoms.end(), closeWindow_) != atoms.end();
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
    std::array<xcb_atom_t, kWindowManagerRequests.size()> windowManagerRequests_;
};

} // namespace

void honourCloseRequests()
{
    xcb_connection_t* connection = x11::core::connection();
    QCoreApplication* application = QCoreApplication::instance();
    if (connection == nullptr ||
        application->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly)) {
        return;
    }
    // A child of the application: it goes with it, and its filter with it.
    auto* watch = new CloseRequestWatch(application, connection, x11::core::rootWindow(connection));
    application->installNativeEventFilter(watch);
}

} // namespace zentaro::platform
