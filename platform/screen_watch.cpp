#include "platform/screen_watch.h"

#include "platform/logging.h"
#include "platform/platform.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace zentaro::platform {

namespace {

/// The screens' rectangles (logical pixels).
std::vector<QRect> screenRects()
{
    std::vector<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        rects.push_back(screen->geometry());
    }
    return rects;
}

QRegion unite(std::span<const QRect> rects)
{
    QRegion region;
    for (const QRect& rect : rects) {
        region += rect;
    }
    return region;
}

/// Pixels between two rectangles that do not meet (0 where they do).
long long gapSquared(const QRect& a, const QRect& b)
{
    const long long dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const long long dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return dx * dx + dy * dy;
}

long long area(const QRect& r)
{
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

/// `window` moved the least that puts it inside `monitor`, its top-left
/// corner inside where it is the larger.
QRect clampInto(QRect window, const QRect& monitor)
{
    const int x =
        std::max(monitor.left(), std::min(window.left(), monitor.right() + 1 - window.width()));
    const int y =
        std::max(monitor.top(), std::min(window.top(), monitor.bottom() + 1 - window.height()));
    window.moveTopLeft(QPoint(x, y));
    return window;
}

} // namespace

std::optional<QRect> placeAfterMonitorChange(QRect window, const QRegion& before,
                                             std::span<const QRect> after)
{
    if (after.empty() || window.isEmpty()) {
        return std::nullopt;
    }
    const QRegion now = unite(after);
    if (QRegion(window).subtracted(now).isEmpty()) {
        return std::nullopt;
    }
    const bool wasWhole = QRegion(window).subtracted(before).isEmpty();
    if (!wasWhole && now.intersects(window)) {
        return std::nullopt;
    }
    // The monitor it overlaps most, else the closest.
    const QRect* nearest = nullptr;
    long long bestOverlap = 0;
    long long bestGap = std::numeric_limits<long long>::max();
    for (const QRect& monitor : after) {
        const long long overlap = area(monitor.intersected(window));
        const long long gap = gapSquared(monitor, window);
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && gap < bestGap)) {
            nearest = &monitor;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    const QRect placed = clampInto(window, *nearest);
    return placed == window ? std::nullopt : std::optional<QRect>(placed);
}

ScreenWatch::ScreenWatch(QWidget& window)
    : QObject(&window), window_(window), monitors_(unite(screenRects()))
{
    // The screens' changes come as several signals in a row (a monitor
    // removed, the others' geometry set anew): the window is placed once
    // they are all in.
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, &ScreenWatch::placeWindow);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenWatch::changed);
    for (QScreen* screen : QGuiApplication::screens()) {
        follow(screen);
    }
}

void ScreenWatch::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenWatch::changed);
}

void ScreenWatch::changed()
{
    settle_.start();
}

void ScreenWatch::placeWindow()
{
    const std::vector<QRect> monitors = screenRects();
    const QRegion before = std::exchange(monitors_, unite(monitors));
    if (!window_.isVisible()) {
        return;
    }
    // The frame counts too, so that its title bar comes back with it.
    const QRect frame = window_.frameGeometry();
    const std::optional<QRect> placed = placeAfterMonitorChange(frame, before, monitors);
    qCDebug(lcScreens) << window_.objectName() << "at" << frame << "on monitors" << monitors
                       << "(before" << before.boundingRect() << ") goes to"
                       << (placed ? *placed : QRect());
    if (!placed) {
        return;
    }
    const QPoint client = placed->topLeft() + (window_.geometry().topLeft() - frame.topLeft());
    const double ratio = window_.devicePixelRatioF();
    moveClientTo(window_, QPoint(static_cast<int>(std::lround(client.x() * ratio)),
                                 static_cast<int>(std::lround(client.y() * ratio))));
}

} // namespace zentaro::platform
