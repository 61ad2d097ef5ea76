/*
 * Reaches the X server through the connection Qt's xcb platform already holds, and gives platform/
 * the connection, a widget's native window, the first screen's root, a per-application atom table,
 * property reads and client messages to the root. connection() is the gate for everything else:
 * off the xcb platform it is nullptr, windowOf then returns an empty WindowRef, and atomTable
 * returns a table of XCB_ATOM_NONE. On X11 the atoms are interned on the first atomTable() call
 * and kept in a QObject child of the application, which later calls find again by its object name.
 * Every reply is held in a Reply, which frees it with std::free.
 */
#include "platform/x11_core.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <QCoreApplication>
#include <QObject>

#include <cstring>

namespace zentaro::platform::x11::core {

xcb_connection_t* connection()
{
    // qGuiApp is null before the QGuiApplication exists. Any platform other than xcb, offscreen or
    // wayland among them, gets nullptr even when an X display is reachable.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t nativeId(const QWidget& window)
{
    // winId() would create the native window for a widget that has none. Checking windowHandle()
    // first keeps this a pure query, so 0 means there is no native window yet.
    return window.windowHandle() != nullptr ? static_cast<xcb_window_t>(window.winId()) : 0;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

WindowRef windowOf(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = nativeId(window);
    return c != nullptr && id != 0 ? WindowRef{c, id} : WindowRef{};
}

namespace {

/// The interned table, a child of the application: it goes with the
/// application (and its X connection), so no table outlives its server.
class AtomTableHolder : public QObject
{
public:
    AtomTableHolder(QObject* application, xcb_connection_t* c) : QObject(application)
    {
        setObjectName(QLatin1String(kName));
        // Every request first, then the replies: one round trip for all.
        std::array<xcb_intern_atom_cookie_t, kAtomNames.size()> cookies{};
        for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
            cookies[i] = xcb_intern_atom(
                c, 0, static_cast<std::uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
        }
        for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
            const Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(c, cookies[i], nullptr));
            // A failed intern leaves XCB_ATOM_NONE in that slot, so a later atom() for that name
            // answers XCB_ATOM_NONE instead of failing.
            table.atoms_[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        }
    }

    static constexpr const char* kName = "zentaro-x11-atoms";
    AtomTable table{};
};

} // namespace

const AtomTable& atomTable()
{
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        // Off X11 every caller shares this one static table, whose value-initialised atoms are all
        // XCB_ATOM_NONE; nothing is interned.
        static const AtomTable kNone;
        return kNone;
    }
    QObject* application = QCoreApplication::instance();
    // Found by its name: the holder has no meta-object of its own.
    auto* holder = static_cast<AtomTableHolder*>(application->findChild<QObject*>(
        QLatin1String(AtomTableHolder::kName), Qt::FindDirectChildrenOnly));
    if (holder == nullptr) {
        // Only the first call on X11 gets here. Later calls find this child and reuse its table,
        // so the interning round trip happens once per application.
        holder = new AtomTableHolder(application, c);
    }
    return holder->table;
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, std::uint32_t maxWords)
{
    // Offset 0 with delete set to 0 reads from the start of the value and leaves the property in
    // place. An X error gives a null, empty Reply.
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, type, 0, maxWords), nullptr));
}

std::span<const std::uint32_t> words(const Reply<xcb_get_property_reply_t>& reply)
{
    if (!reply || reply->format != 32) {
        return {};
    }
    // The value length comes in bytes, so dividing by 4 gives words: a 16-byte reply yields 4
    // words.
    return {static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4};
}

void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                const std::array<std::uint32_t, 5>& data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) {
        event.data.data32[i] = data[i];
    }
    // propagate is 0 and both substructure masks are given, so the message reaches the clients
    // that select either of them on the root.
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // No reply follows that would push the queue out, so it is flushed here.
    xcb_flush(c);
}

} // namespace zentaro::platform::x11::core
