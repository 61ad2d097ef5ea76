// The one way to the X server inside platform/: the connection Qt's xcb
// platform holds, atoms, properties and client messages. Only platform/'s
// own files include this; the rest of the program never sees xcb.
//
// Off X11 (the offscreen platform of the tests, or a Wayland platform)
// connection() is nullptr, and every caller does nothing.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

class QWidget;

namespace zentaro::platform::x11::core {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
/// An xcb reply, freed as xcb asks.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

/// The X connection when the windows are X windows (the xcb platform), or
/// nullptr. The offscreen platform may hold an X display of its own for
/// OpenGL, but its windows are none of that server's.
xcb_connection_t* connection();

/// The window's native id, or 0 while it has none (no native id is made
/// here: that would create the native window).
xcb_window_t nativeId(const QWidget& window);

/// The first screen's root window: the program's windows are all there, as
/// Qt has them on one X server.
xcb_window_t rootWindow(xcb_connection_t* c);

/// The atoms of `names`, in one round trip (XCB_ATOM_NONE for one the
/// server could not intern).
template <std::size_t N>
std::array<xcb_atom_t, N> atoms(xcb_connection_t* c, const std::array<const char*, N>& names);
xcb_atom_t atom(xcb_connection_t* c, const char* name);

/// A property's value, up to `maxWords` 32-bit words; empty on no reply.
Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, std::uint32_t maxWords);
/// A format-32 property's words (atoms, windows, cardinals); empty for a
/// missing property or another format.
std::span<const std::uint32_t> words(const Reply<xcb_get_property_reply_t>& reply);

/// Sends the client message of format 32 about `window` to the root, where
/// window managers listen for requests (EWMH), and flushes.
void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                const std::array<std::uint32_t, 5>& data);

// ---- Definitions of the templates ----------------------------------------------

std::uint32_t internSequence(xcb_connection_t* c, const char* name);
xcb_atom_t internReply(xcb_connection_t* c, std::uint32_t sequence);

template <std::size_t N>
std::array<xcb_atom_t, N> atoms(xcb_connection_t* c, const std::array<const char*, N>& names)
{
    // Every request first, then the replies: one round trip for all.
    std::array<std::uint32_t, N> sequences{};
    for (std::size_t i = 0; i < N; ++i) {
        sequences[i] = internSequence(c, names[i]);
    }
    std::array<xcb_atom_t, N> result{};
    for (std::size_t i = 0; i < N; ++i) {
        result[i] = internReply(c, sequences[i]);
    }
    return result;
}

} // namespace zentaro::platform::x11::core
