// Prints where an element of a design lies in its window's client area at
// 96 dpi, "x y": a pixel in the middle of the element's box, from the design
// tables, for scripts that click the program's elements
// (scripts/valgrind-check.sh).
//
//   design_point CAPTION ELEMENT      e.g. design_point CroceRossa Label1

#include "design_geometry.h"

#include "designs/designs.h"

#include <cstdio>
#include <string_view>

namespace {

/// The resolution of the sessions' X server (scripts/x11-session.sh).
constexpr double kSessionDpi = 96.0;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: design_point CAPTION ELEMENT\n");
        return 2;
    }
    for (const zentaro::ReticleDesign* design : zentaro::designs::all()) {
        if (design->caption != std::string_view(argv[1])) {
            continue;
        }
        const zentaro::DesignElement* element = design->find(argv[2]);
        if (element == nullptr) {
            break;
        }
        const QPoint centre =
            zentaro::x11test::DesignGeometry(*design, kSessionDpi).centreOf(*element);
        std::printf("%d %d\n", centre.x(), centre.y());
        return 0;
    }
    std::fprintf(stderr, "design_point: no element %s in a design captioned %s\n", argv[2],
                 argv[1]);
    return 1;
}
