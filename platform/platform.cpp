#include "platform/platform.h"

#include "platform/frame_keeper.h"
#include "platform/window_manager_watch.h"
#include "platform/x11_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QVarLengthArray>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>
#include <vector>

namespace zentaro::platform {

namespace {

/// The union of a non-empty slice, halving it: log n levels of unions of
/// regions of similar size, rather than n unions into one growing region.
QRegion uniteHalves(std::span<const IntRect> rects)
{
    if (rects.size() == 1) {
        const IntRect& r = rects.front();
        return r.isEmpty() ? QRegion() : QRegion(r.left, r.top, r.width(), r.height());
    }
    const std::size_t half = rects.size() / 2;
    return uniteHalves(rects.first(half)).united(uniteHalves(rects.subspan(half)));
}

} // namespace

QRegion unionOfRects(std::span<const IntRect> rects)
{
    return rects.empty() ? QRegion() : uniteHalves(rects);
}

QRegion regionFromBandedRects(std::span<const IntRect> bandedRects)
{
    // setRects takes the banded form as it is, with no union of its own.
    QRegion region;
    if (bandedRects.empty()) {
        return region;
    }
    // On the stack for the usual sizes (the centring scale has 929 rectangles).
    QVarLengthArray<QRect, 1024> qrects(static_cast<qsizetype>(bandedRects.size()));
    QRect* out = qrects.data();
    for (const IntRect& rect : bandedRects) {
        *out++ = QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    }
    region.setRects(qrects.constData(), static_cast<int>(qrects.size()));
    return region;
}

QRegion logicalCover(std::span<const IntRect> bandedDeviceRects, double devicePixelRatio)
{
    if (devicePixelRatio == 1.0) {
        return regionFromBandedRects(bandedDeviceRects);
    }
    // Widened rectangles may overlap their neighbours: a true union.
    std::vector<IntRect> logical;
    logical.reserve(bandedDeviceRects.size());
    for (const IntRect& r : bandedDeviceRects) {
        logical.push_back({static_cast<int>(std::floor(r.left / devicePixelRatio)),
                           static_cast<int>(std::floor(r.top / devicePixelRatio)),
                           static_cast<int>(std::ceil(r.right / devicePixelRatio)),
                           static_cast<int>(std::ceil(r.bottom / devicePixelRatio))});
    }
    return unionOfRects(logical);
}

void applyRegion(QWidget& window, std::span<const IntRect> bandedDeviceRects)
{
    const double ratio = window.devicePixelRatioF();
    const QRegion cover = logicalCover(bandedDeviceRects, ratio);
    if (cover.isEmpty()) {
        // An empty mask means "no mask" to Qt. A one-pixel rectangle just
        // outside the window keeps the window shaped, with nothing visible.
        window.setMask(QRegion(-1, -1, 1, 1));
    } else {
        // Qt keeps this for its own clipping and input; it covers every
        // device pixel of the shape, so no element pixel is clipped.
        window.setMask(cover);
    }
    // Qt would round the logical mask to device pixels on its own, which at
    // fractional ratios adds or drops one-pixel slivers. And Qt passes a mask
    // on only when it differs from the last one: after a move to a screen of
    // another ratio the logical cover may be the same (1 and 2) while the
    // device pixels are not. So the shape is always set here, in device
    // pixels.
    x11::setShape(window, bandedDeviceRects);
    window.update();
}

void clearRegion(QWidget& window)
{
    window.clearMask();
    x11::clearInputShape(window);
    window.update();
}

bool regionNeedsTransparentPixels()
{
    return knownWindowManager().showsPixelsOutsideTheShape;
}

SystemMove startSystemMove(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    // No window manager moves a window it does not manage.
    if (handle == nullptr || FrameKeeper::isUnmanaged(window)) {
        return SystemMove::Refused;
    }
    // The motion that asks for the move may be handled after the button
    // went up (press, jitter and release within a millisecond). A window
    // manager asked now would take a pointer no button holds.
    if (x11::leftButtonDown(window) == false) {
        return SystemMove::ButtonAlreadyUp;
    }
    return handle->startSystemMove() ? SystemMove::Started : SystemMove::Refused;
}

QRect clientDeviceRect(const QWidget& window)
{
    if (const std::optional<QRect> rect = x11::clientRect(window)) {
        return *rect;
    }
    const double ratio = window.devicePixelRatioF();
    const QRect logical = window.geometry();
    return QRect(QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
                 QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
}

void moveClientTo(QWidget& window, QPoint deviceOrigin)
{
    if (const std::optional<QRect> now = x11::clientRect(window)) {
        // In device pixels: a logical pixel is one and a half of them at
        // 150 %, and Qt would round the position to its own.
        x11::requestClientRect(window, QRect(deviceOrigin, now->size()));
        return;
    }
    const QPointF logical = QPointF(deviceOrigin) / window.devicePixelRatioF();
    window.setGeometry(QRect(logical.toPoint(), window.size()));
}

void cancelSystemMove(QWidget& window)
{
    x11::cancelMoveResize(window);
}

void showAndActivate(QWidget& window)
{
    if (FrameKeeper::isUnmanaged(window)) {
        // Outside the window manager: in front, but the keyboard stays with
        // whatever the user works in beneath (a camera program).
        window.raise();
        return;
    }
    if (window.isMinimized()) {
        window.showNormal();
    } else {
        window.show();
    }
    window.raise();
    window.activateWindow();
}

void quitApplicationNow()
{
    // Leaves the event loop at once; no close event reaches any window.
    QCoreApplication::exit(0);
}

bool openWithShell(const QString& text)
{
    const QUrl url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(text));
    return QDesktopServices::openUrl(url);
}

double logicalDpi(const QWidget* window)
{
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->logicalDotsPerInchY() : kReferenceDpi;
}

} // namespace zentaro::platform
