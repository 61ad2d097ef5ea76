#include "platform/close_requests.h"

#include "platform/window_manager_watch.h"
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

using x11::core::Atom;
using x11::core::Reply;

/// The watch's name among the application's children: one per application.
constexpr const char* kWatchName = "zentaro-close-request-watch";

class CloseRequestWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    CloseRequestWatch(QObject* application, xcb_connection_t* connection, xcb_window_t root)
        : QObject(application), connection_(connection), root_(root),
          closeWindow_(x11::core::atom(Atom::NetCloseWindow))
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
            return std::any_of(kWindowManagerRequests.begin(), kWindowManagerRequests.end(),
                               [&](Atom a) { return x11::core::atom(a) == request->type; });
        }
        QWidget* window = topLevelWithId(request->window);
        if (window == nullptr || knownWindowManager().supports.closeWindow) {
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

    /// The client messages that EWMH and ICCCM send to the root for the
    /// window manager alone, besides the close request.
    static constexpr std::array<Atom, 8> kWindowManagerRequests = {
        Atom::NetWmMoveResize,        Atom::NetMoveResizeWindow, Atom::NetActiveWindow,
        Atom::NetRequestFrameExtents, Atom::NetRestackWindow,    Atom::NetWmDesktop,
        Atom::WmChangeState,          Atom::KdeWmChangeState};

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t closeWindow_;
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
