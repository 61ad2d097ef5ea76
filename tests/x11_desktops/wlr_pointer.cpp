// The pointer of a wlroots compositor (labwc, sway), driven through the
// wlroots virtual pointer protocol (zwlr_virtual_pointer_manager_v1): XTest
// reaches the X clients through XWayland but not the compositor, whose
// move a drag on a bar starts. The virtual pointer is also the session's
// only pointing device (the headless backend has none), so XWayland gets a
// pointer from the compositor only once it exists.
//
//     wlr_pointer WIDTH HEIGHT
//
// WIDTH and HEIGHT are the output layout's size in pixels, the extent of
// absolute positions. Reads one command per line on stdin and answers "ok"
// on stdout once the compositor has had the event (a round trip), or
// "error MESSAGE":
//
//     moveto X Y    moves the pointer to (X, Y) (layout pixels)
//     move DX DY    moves the pointer by (DX, DY) (pixels)
//     press         presses the left button
//     release       releases the left button
//
// Ends at the end of stdin; the virtual pointer goes with the connection.
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The protocol's interfaces, as wayland-scanner would make them from
// wlr-virtual-pointer-unstable-v1.xml (version 1: requests only, no events).
extern const wl_interface kVirtualPointerInterface;
const wl_interface* const kCreateTypes[] = {&wl_seat_interface, &kVirtualPointerInterface};
const wl_interface* const kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", const_cast<const wl_interface**>(kCreateTypes)},
    {"destroy", "", const_cast<const wl_interface**>(kNoTypes)},
};
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};
const wl_message kPointerRequests[] = {
    {"motion", "uff", const_cast<const wl_interface**>(kNoTypes)},
    {"motion_absolute", "uuuuu", const_cast<const wl_interface**>(kNoTypes)},
    {"button", "uuu", const_cast<const wl_interface**>(kNoTypes)},
    {"axis", "uuf", const_cast<const wl_interface**>(kNoTypes)},
    {"frame", "", const_cast<const wl_interface**>(kNoTypes)},
    {"axis_source", "u", const_cast<const wl_interface**>(kNoTypes)},
    {"axis_stop", "uu", const_cast<const wl_interface**>(kNoTypes)},
    {"axis_discrete", "uufi", const_cast<const wl_interface**>(kNoTypes)},
    {"destroy", "", const_cast<const wl_interface**>(kNoTypes)},
};
extern const wl_interface kVirtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                                      kPointerRequests,          0, nullptr};

// Request opcodes of zwlr_virtual_pointer_v1.
constexpr std::uint32_t kMotion = 0;
constexpr std::uint32_t kMotionAbsolute = 1;
constexpr std::uint32_t kButton = 2;
constexpr std::uint32_t kFrame = 4;
// Linux input event code of the left button (BTN_LEFT), and wl_pointer's
// button states.
constexpr std::uint32_t kLeftButton = 272;
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kPressed = 1;

struct Globals
{
    wl_proxy* manager = nullptr;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, kManagerInterface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

/// Milliseconds of a monotonic clock, the events' time stamps.
std::uint32_t now()
{
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wlr_pointer WIDTH HEIGHT\n");
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cout << "error no Wayland display" << std::endl;
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        std::cout << "error the compositor offers no zwlr_virtual_pointer_manager_v1" << std::endl;
        return 1;
    }
    // On the compositor's default seat.
    auto* pointer = reinterpret_cast<wl_proxy*>(wl_proxy_marshal_flags(
        globals.manager, 0, &kVirtualPointerInterface, 1, 0, nullptr, nullptr));
    wl_display_roundtrip(display);

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        int x = 0;
        int y = 0;
        if (verb == "moveto" && words >> x >> y && x >= 0 && y >= 0) {
            // In half pixels, at the pixel's middle: the compositor scales
            // the position to the layout in floating point, and a pixel's
            // edge may come out just before it.
            wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, now(),
                                   static_cast<std::uint32_t>(2 * x + 1),
                                   static_cast<std::uint32_t>(2 * y + 1), 2 * width, 2 * height);
        } else if (verb == "move" && words >> x >> y) {
            wl_proxy_marshal_flags(pointer, kMotion, nullptr, 1, 0, now(), wl_fixed_from_int(x),
                                   wl_fixed_from_int(y));
        } else if (verb == "press" || verb == "release") {
            wl_proxy_marshal_flags(pointer, kButton, nullptr, 1, 0, now(), kLeftButton,
                                   verb == "press" ? kPressed : kReleased);
        } else {
            std::cout << "error unknown command: " << line << std::endl;
            continue;
        }
        wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
        if (wl_display_roundtrip(display) < 0) {
            std::cout << "error the connection to the compositor broke" << std::endl;
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
