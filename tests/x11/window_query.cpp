#include "window_query.h"

#include <sstream>

#include "wait.h"

#include <QRect>

#include <algorithm>
#include <memory>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace zentaro::x11test {

void XFreeDeleter::operator()(void* data) const
{
    if (data != nullptr) {
        XFree(data);
    }
}

std::vector<unsigned long> cardinalProperty(XConnection& x, XId window, const char* name, Atom type)
{
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(x.display(), window, x.atom(name), 0, 1 << 16, False, type, &actualType,
                           &actualFormat, &count, &bytesAfter, &data);
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    x.sync();
    if (status != Success || actualType != type || actualFormat != 32 || data == nullptr) {
        return {};
    }
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    return {items, items + count};
}

namespace {

std::optional<std::string> textProperty(XConnection& x, XId window, Atom property, Atom type)
{
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x.display(), window, property, 0, 1 << 16, False, type,
                                          &actualType, &actualFormat, &count, &bytesAfter, &data);
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    x.sync();
    if (status != Success || actualType != type || actualFormat != 8 || data == nullptr) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(data), count);
}

std::vector<XId> children(XConnection& x, XId window)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    const Status status = XQueryTree(x.display(), window, &rootReturn, &parent, &list, &count);
    std::unique_ptr<Window, XFreeDeleter> owned(list);
    x.sync();
    if (status == 0 || list == nullptr) {
        return {};
    }
    return {list, list + count};
}

std::optional<XWindowAttributes> attributes(XConnection& x, XId window)
{
    XWindowAttributes result{};
    const Status status = XGetWindowAttributes(x.display(), window, &result);
    if (x.sync() != 0 || status == 0) {
        return std::nullopt;
    }
    return result;
}

} // namespace

bool windowManagerRunning(XConnection& x)
{
    // As the program asks: an ICCCM window manager owns WM_S<screen>,
    // while _NET_SUPPORTING_WM_CHECK comes later or not at all (Mutter 43);
    // one that takes no selection (fluxbox 1.3) still redirects the root's
    // children.
    const bool owned = XGetSelectionOwner(x.display(), x.atom("WM_S0")) != None;
    XWindowAttributes root{};
    const Status status = XGetWindowAttributes(x.display(), x.root(), &root);
    const bool redirects = status != 0 && (root.all_event_masks & SubstructureRedirectMask) != 0;
    return x.sync() == 0 && (owned || redirects);
}

std::vector<XId> clientWindows(XConnection& x)
{
    if (windowManagerRunning(x)) {
        return cardinalProperty(x, x.root(), "_NET_CLIENT_LIST", XA_WINDOW);
    }
    // No window manager: clients are the root's children; look one level
    // deeper too, for a window manager that has just gone away.
    std::vector<XId> result;
    for (const XId child : children(x, x.root())) {
        if (windowTitle(x, child)) {
            result.push_back(child);
            continue;
        }
        for (const XId grandchild : children(x, child)) {
            if (windowTitle(x, grandchild)) {
                result.push_back(grandchild);
            }
        }
    }
    return result;
}

bool waitUntilGone(XConnection& x, XId window)
{
    return waitUntil([&] {
        const std::vector<XId> clients = clientWindows(x);
        return std::find(clients.begin(), clients.end(), window) == clients.end();
    });
}

std::optional<std::string> windowTitle(XConnection& x, XId window)
{
    if (auto name = textProperty(x, window, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"))) {
        return name;
    }
    return textProperty(x, window, XA_WM_NAME, XA_STRING);
}

std::vector<XId> findClientWindowsByTitle(XConnection& x, std::string_view title)
{
    std::vector<XId> result;
    for (const XId window : clientWindows(x)) {
        if (windowTitle(x, window) == title) {
            result.push_back(window);
        }
    }
    return result;
}

std::optional<QPoint> rootPosition(XConnection& x, XId window)
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    const Bool ok =
        XTranslateCoordinates(x.display(), window, x.root(), 0, 0, &rootX, &rootY, &child);
    if (x.sync() != 0 || ok == False) {
        return std::nullopt;
    }
    return QPoint(rootX, rootY);
}

std::optional<QSize> windowSize(XConnection& x, XId window)
{
    const auto attrs = attributes(x, window);
    if (!attrs) {
        return std::nullopt;
    }
    return QSize(attrs->width, attrs->height);
}

bool isOverrideRedirect(XConnection& x, XId window)
{
    const auto attrs = attributes(x, window);
    return attrs && attrs->override_redirect != False;
}

bool isViewable(XConnection& x, XId window)
{
    const auto attrs = attributes(x, window);
    return attrs && attrs->map_state == IsViewable;
}

std::optional<BoundingShape> boundingShape(XConnection& x, XId window)
{
    Bool boundingShaped = False;
    Bool clipShaped = False;
    int bx = 0;
    int by = 0;
    int cx = 0;
    int cy = 0;
    unsigned int bw = 0;
    unsigned int bh = 0;
    unsigned int cw = 0;
    unsigned int ch = 0;
    const Status status = XShapeQueryExtents(x.display(), window, &boundingShaped, &bx, &by, &bw,
                                             &bh, &clipShaped, &cx, &cy, &cw, &ch);
    if (x.sync() != 0 || status == 0) {
        return std::nullopt;
    }
    BoundingShape result;
    result.shaped = boundingShaped != False;
    if (!result.shaped) {
        // Unshaped, the extents are the window's own rectangle.
        result.region = QRegion(bx, by, static_cast<int>(bw), static_cast<int>(bh));
        return result;
    }
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(x.display(), window, ShapeBounding, &count, &ordering);
    std::unique_ptr<XRectangle, XFreeDeleter> owned(rects);
    if (x.sync() != 0) {
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        result.region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    }
    return result;
}

std::optional<QMargins> frameExtents(XConnection& x, XId window)
{
    const auto extents = cardinalProperty(x, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4) {
        return std::nullopt;
    }
    const auto edge = [&](std::size_t i) { return static_cast<int>(extents[i]); };
    return QMargins(edge(0), edge(2), edge(1), edge(3)); // left, top, right, bottom
}

namespace {

/// The root's child that holds `window` (its frame, or the window itself).
std::optional<XId> rootChildHolding(XConnection& x, XId window)
{
    XId topLevel = window;
    constexpr int kMaxDepth = 16;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        const Status status =
            XQueryTree(x.display(), topLevel, &rootReturn, &parent, &list, &count);
        std::unique_ptr<Window, XFreeDeleter> owned(list);
        if (x.sync() != 0 || status == 0) {
            return std::nullopt;
        }
        if (parent == rootReturn) {
            return topLevel;
        }
        topLevel = parent;
    }
    return std::nullopt;
}

} // namespace

std::optional<QMargins> frameMargins(XConnection& x, XId window)
{
    const auto topLevel = rootChildHolding(x, window);
    if (!topLevel) {
        return std::nullopt;
    }
    const auto client = rootPosition(x, window);
    const auto clientSize = windowSize(x, window);
    const auto outer = attributes(x, *topLevel);
    if (!client || !clientSize || !outer) {
        return std::nullopt;
    }
    // The frame's border belongs to the frame.
    const int border = outer->border_width;
    const QRect frame(outer->x, outer->y, outer->width + 2 * border, outer->height + 2 * border);
    const QRect inner(*client, *clientSize);
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

bool windowManagerRoundTrip(XConnection& x)
{
    // Never mapped, and one pixel that becomes two: the request changes the
    // window, so the X server reports it once granted. An input-only window,
    // but where the window manager sets no frame extents (wlroots' X window
    // manager, which leaves an input-only window's requests unanswered):
    // with an input-output one the maximised toggle check failed on Mutter
    // 48 (Debian 13), which passed with an input-only one.
    const auto supported = cardinalProperty(x, x.root(), "_NET_SUPPORTED", XA_ATOM);
    const bool inputOnly = std::find(supported.begin(), supported.end(),
                                     x.atom("_NET_FRAME_EXTENTS")) != supported.end();
    XSetWindowAttributes attributes{};
    attributes.event_mask = StructureNotifyMask;
    const Window probe = XCreateWindow(x.display(), x.root(), -10, -10, 1, 1, 0, CopyFromParent,
                                       inputOnly ? InputOnly : InputOutput, CopyFromParent,
                                       CWEventMask, &attributes);
    XResizeWindow(x.display(), probe, 2, 2);
    x.sync();
    const bool answered = waitUntil([&] {
        XEvent event{};
        // Whatever size it grants: labwc keeps a window at least as wide as
        // its title bar's buttons and LAB_MIN_VIEW_HEIGHT high
        // (view_adjust_size, labwc 0.8).
        while (XCheckTypedWindowEvent(x.display(), probe, ConfigureNotify, &event) == True) {
            if (event.xconfigure.width != 1 || event.xconfigure.height != 1) {
                return true;
            }
        }
        x.sync();
        return false;
    });
    XDestroyWindow(x.display(), probe);
    x.sync();
    return answered;
}

bool isPlacedAndSettled(XConnection& x, XId window)
{
    if (!isViewable(x, window)) {
        return false;
    }
    if (windowManagerRunning(x)) {
        // The window manager has framed it once it announces the extents.
        // One that draws its frames outside the X server and says it sets no
        // extents (wlroots' X window manager) has placed the window once it
        // has taken it up (WM_STATE Normal).
        const auto supported = cardinalProperty(x, x.root(), "_NET_SUPPORTED", XA_ATOM);
        const bool setsExtents = std::find(supported.begin(), supported.end(),
                                           x.atom("_NET_FRAME_EXTENTS")) != supported.end();
        if (setsExtents) {
            const auto extents = frameExtents(x, window);
            if (!extents || extents->top() <= 0) {
                return false;
            }
        } else {
            const auto state = cardinalProperty(x, window, "WM_STATE", x.atom("WM_STATE"));
            if (state.empty() || state.front() != NormalState) {
                return false;
            }
        }
    }
    // Settled: the same place on two reads in a row.
    const auto first = rootPosition(x, window);
    x.sync();
    return first && rootPosition(x, window) == first;
}

std::vector<XId> clientStacking(XConnection& x)
{
    if (windowManagerRunning(x)) {
        // The window manager's list, in the order the X server stacks the
        // clients' frames: fluxbox 1.3 writes its clients in the order they
        // were mapped there (Ewmh::updateClientList), not as it stacks them.
        std::vector<XId> clients =
            cardinalProperty(x, x.root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        const std::vector<XId> stacked = children(x, x.root()); // bottom to top
        const auto place = [&](XId client) {
            const auto frame = rootChildHolding(x, client);
            const auto at =
                frame ? std::find(stacked.begin(), stacked.end(), *frame) : stacked.end();
            return at - stacked.begin();
        };
        std::vector<std::pair<std::ptrdiff_t, XId>> ordered;
        for (const XId client : clients) {
            ordered.emplace_back(place(client), client);
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            clients[i] = ordered[i].second;
        }
        return clients;
    }
    std::vector<XId> result;
    for (const XId child : children(x, x.root())) { // XQueryTree: bottom to top
        if (isViewable(x, child)) {
            result.push_back(child);
        }
    }
    return result;
}

namespace {

/// The windows under `rootPos`, from the root's child down to the deepest.
std::vector<XId> windowsAt(XConnection& x, QPoint rootPos)
{
    std::vector<XId> chain;
    XId current = x.root();
    constexpr int kMaxDepth = 16;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        int childX = 0;
        int childY = 0;
        Window child = 0;
        const Bool ok = XTranslateCoordinates(x.display(), x.root(), current, rootPos.x(),
                                              rootPos.y(), &childX, &childY, &child);
        if (x.sync() != 0 || ok == False || child == 0) {
            break;
        }
        current = child;
        chain.push_back(current);
    }
    return chain;
}

} // namespace

std::string describeWindowsAt(XConnection& x, QPoint rootPos)
{
    std::ostringstream out;
    for (const XId window : windowsAt(x, rootPos)) {
        out << (out.tellp() > 0 ? " > " : "") << "0x" << std::hex << window << std::dec << " \""
            << windowTitle(x, window).value_or("") << "\"";
    }
    return out.str();
}

bool showsWindowAt(XConnection& x, XId window, QPoint rootPos)
{
    const std::vector<XId> chain = windowsAt(x, rootPos);
    return std::find(chain.begin(), chain.end(), window) != chain.end();
}

bool hasKeyboardFocus(XConnection& x, XId window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display(), &focus, &revert);
    return focus == window;
}

bool pingAnswered(XId window)
{
    // A connection of its own, so that the root's events never pile up on
    // the test's. The answer goes to the root with StructureNotify.
    XConnection watch;
    XSelectInput(watch.display(), watch.root(), StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = watch.atom("WM_PROTOCOLS");
    const Atom ping = watch.atom("_NET_WM_PING");
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = CurrentTime;
    request.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(watch.display(), window, False, NoEventMask, &request);
    watch.sync();
    bool answered = false;
    waitUntil([&] {
        while (!answered && XPending(watch.display()) > 0) {
            XEvent event;
            XNextEvent(watch.display(), &event);
            const XClientMessageEvent& message = event.xclient;
            answered = event.type == ClientMessage && message.message_type == protocols &&
                       static_cast<Atom>(message.data.l[0]) == ping &&
                       static_cast<XId>(message.data.l[2]) == window;
        }
        return answered;
    });
    return answered;
}

bool windowExists(XConnection& x, XId window)
{
    return attributes(x, window).has_value();
}

} // namespace zentaro::x11test
