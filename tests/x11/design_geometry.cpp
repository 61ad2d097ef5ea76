/*
 * Turns a design's element boxes into whole-pixel client rectangles at the stored resolution, and
 * answers hit and placement questions from them. Every query goes through elementRect, so all of
 * them agree on where an element lies. The list order of the design's elements decides which one
 * is on top. Points on bars, on strokes or on empty background are picked from these same
 * rectangles, so callers need no coordinates of their own.
 */
#include "design_geometry.h"

#include <algorithm>
#include <vector>

namespace zentaro::x11test {

QRect DesignGeometry::elementRect(const DesignElement& element) const
{
    const IntRect r = snapToPixels(element.pixelBox(dpi_));
    return QRect(r.left, r.top, r.width(), r.height());
}

QPoint DesignGeometry::centreOf(const DesignElement& element) const
{
    const QRect r = elementRect(element);
    // Subtracting one before halving keeps the point inside the box: width 4 from left 10 gives
    // 11, and width 1 gives the left pixel itself.
    return QPoint(r.left() + (r.width() - 1) / 2, r.top() + (r.height() - 1) / 2);
}

const DesignElement* DesignGeometry::topmostAt(QPoint clientPos) const
{
    // Elements are listed topmost first.
    for (const DesignElement& element : design_.elements) {
        // The first element whose box holds the point wins, so the order of the list is the
        // stacking order.
        if (elementRect(element).contains(clientPos)) {
            return &element;
        }
    }
    return nullptr;
}

QRegion DesignGeometry::transparentRegion(QSize clientSize) const
{
    // Straight from the design tables' boxes, not through the region
    // builder: what the window's shape is checked against.
    QRegion result;
    for (const DesignElement& element : design_.elements) {
        result += elementRect(element);
    }
    // Clipping to the client drops any part of a box that reaches past the window's edges.
    return result.intersected(QRect(QPoint(0, 0), clientSize));
}

template <typename Accept>
std::optional<QPoint> DesignGeometry::pointOnThinnest(Accept accept,
                                                      bool awayFromMouseTargets) const
{
    // Bars and labels take the mouse; strokes let a press through to them.
    const auto takesMouseAt = [&](QPoint p) {
        return std::any_of(
            design_.elements.begin(), design_.elements.end(),
            [&](const DesignElement& e) { return !e.isStroke() && elementRect(e).contains(p); });
    };
    std::vector<const DesignElement*> candidates;
    for (const DesignElement& element : design_.elements) {
        // Boxes that round to nothing are skipped: they have no pixel to aim at.
        if (accept(element) && !elementRect(element).isEmpty()) {
            candidates.push_back(&element);
        }
    }
    const auto thickness = [&](const DesignElement* e) {
        const QRect r = elementRect(*e);
        return std::min(r.width(), r.height());
    };
    // A stable sort keeps the list order among elements of equal thickness, so the first of those
    // in the list is tried first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const auto* a, const auto* b) { return thickness(a) < thickness(b); });
    for (const DesignElement* element : candidates) {
        // The middle first, then the quarters, in case something covers it.
        const QRect r = elementRect(*element);
        const QPoint centre = centreOf(*element);
        for (const QPoint p :
             {centre, (r.topLeft() + centre) / 2, (centre + r.bottomRight()) / 2}) {
            // The point must hit this very element, not one drawn over it, and for strokes it must
            // also stay off bars and labels.
            if (topmostAt(p) == element && !(awayFromMouseTargets && takesMouseAt(p))) {
                return p;
            }
        }
    }
    return std::nullopt;
}

std::optional<QPoint> DesignGeometry::pointOnThinnestBar() const
{
    return pointOnThinnest([](const DesignElement& e) { return barShowsPicture(e); }, false);
}

std::optional<QPoint> DesignGeometry::pointOnThinnestStroke() const
{
    return pointOnThinnest([](const DesignElement& e) { return e.isStroke(); }, true);
}

std::optional<QPoint> DesignGeometry::backgroundPoint(QSize clientSize, int margin) const
{
    const QRegion occupied = transparentRegion(clientSize);
    const QPoint centre(clientSize.width() / 2, clientSize.height() / 2);
    std::optional<QPoint> best;
    int bestDistance = 0;
    constexpr int kStepPixels = 3;
    for (int y = margin; y < clientSize.height() - margin; y += kStepPixels) {
        for (int x = margin; x < clientSize.width() - margin; x += kStepPixels) {
            const QPoint p(x, y);
            // The square spans margin pixels on each side of p; with margin 5 it is 11 by 11, from
            // p minus 5 to p plus 5.
            const QRect around(p - QPoint(margin, margin), QSize(2 * margin + 1, 2 * margin + 1));
            const int distance = (p - centre).manhattanLength();
            // Only a strictly nearer point replaces the best, so among equally distant points the
            // first one found in row order is kept.
            if ((!best || distance < bestDistance) && !occupied.intersects(around)) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    // Empty when the client is no wider or taller than twice the margin, or when no sampled square
    // misses every element.
    return best;
}

} // namespace zentaro::x11test
