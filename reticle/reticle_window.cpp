#include "reticle/reticle_window.h"

#include "platform/device_pixel_ratio_watch.h"
#include "platform/platform.h"
#include "platform/qt_bridge.h"
#include "platform/screen_watch.h"
#include "reticle/region_builder.h"
#include "reticle/reticle_painter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <cmath>
#include <vector>

namespace zentaro {

namespace {

// Where a press or release landed: the positions Qt was given and the
// element found there.
Q_LOGGING_CATEGORY(lcInput, "zentaro.reticle.input", QtWarningMsg)

constexpr std::string_view kToggleLabel = "Label1";
constexpr std::string_view kCloseLabel = "Label2";
constexpr std::string_view kShellLabel = "Label11";

using platform::toQString;

/// Positions from the window system are device positions divided by the
/// ratio; multiplied back, they may fall a rounding error short of the whole
/// number (7 / 1.5 * 1.5 < 7). Far below the least fraction of a device
/// pixel that a position of the X input extension carries (1/65536): a
/// press the X server put on one pixel, however near the next its fraction,
/// stays on that pixel.
constexpr double kDevicePixelTolerance = 1.0 / (1 << 24);

/// The pointer's position in the client area, to the fraction of a logical
/// pixel the window system gave it. Qt rounds a widget's own mouse position
/// to whole logical pixels, which at scale 2 puts both screen columns of a
/// one-pixel line on the same logical pixel and one of them beside the line;
/// the position in the window (the scene) keeps the fraction, and for a
/// top-level widget the two have the same origin.
QPointF exactPosition(const QMouseEvent& event)
{
    return event.scenePosition();
}

/// The arrow keys and the way each moves the window, in device pixels.
struct ArrowKey
{
    Qt::Key key;
    QPoint step;
};
constexpr std::array<ArrowKey, 4> kArrowKeys = {{
    {Qt::Key_Left, QPoint(-1, 0)},
    {Qt::Key_Right, QPoint(1, 0)},
    {Qt::Key_Up, QPoint(0, -1)},
    {Qt::Key_Down, QPoint(0, 1)},
}};
/// Device pixels an arrow key moves the window with Shift held.
constexpr int kShiftedArrowPixels = 10;

} // namespace

const DesignElement* mouseTargetAt(const ReticleDesign& design, double dpi, double devicePixelRatio,
                                   QPoint devicePixel)
{
    // Topmost first; strokes are drawn shapes with no events of their own.
    for (const DesignElement& element : design.elements) {
        if (!element.isStroke() &&
            elementDeviceRect(element, dpi, devicePixelRatio).contains(devicePixel)) {
            return &element;
        }
    }
    return nullptr;
}

QPoint devicePixelAt(QPointF logicalPos, double devicePixelRatio)
{
    return QPoint(
        static_cast<int>(std::floor(logicalPos.x() * devicePixelRatio + kDevicePixelTolerance)),
        static_cast<int>(std::floor(logicalPos.y() * devicePixelRatio + kDevicePixelTolerance)));
}

ReticleWindow::ReticleWindow(const ReticleDesign& design)
    : QWidget(nullptr, Qt::Window), design_(design), dpi_(platform::logicalDpi(nullptr)),
      moveGesture_(*this), frameKeeper_(*this)
{
    setObjectName(toQString(design_.windowName));
    setAttribute(Qt::WA_DeleteOnClose);
    // Every pixel is painted by paintEvent: no system background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Where the compositor shows the pixels outside the region, those of the
    // transparent state are painted transparent, through a visual with alpha.
    if (platform::regionNeedsTransparentPixels()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setWindowTitle(toQString(design_.caption));
    setWindowIcon(platform::commonIcon());
    // On a screen of another device pixel ratio the elements are painted on
    // other device pixels: the region must follow them.
    connect(new platform::DevicePixelRatioWatch(*this),
            &platform::DevicePixelRatioWatch::mayHaveChanged, this,
            &ReticleWindow::reshapeIfRatioChanged);
    // A monitor that goes away (or a screen that shrinks) takes no reticle
    // out of sight with it.
    new platform::ScreenWatch(*this);
    Form_Load();
}

void ReticleWindow::Form_Load()
{
    // The window works in pixels from here on: every box is read through
    // pixelBox(dpi_).
    dpi_ = platform::logicalDpi(this);
    isTransparent_ = false;
    toggleCaption_ = toQString(kToggleToTransparent);
    // Bars 1 to 6 now show bar 0's one-colour picture stretched over their
    // own boxes (bar 6 included); bars beyond 6 never get it. The painter
    // fills exactly bars 0 to 6 with the bar colour (barShowsPicture), so
    // there is nothing to store per bar.
    resize(roundToInt(design_.clientWidthPixels(dpi_)),
           roundToInt(design_.clientHeightPixels(dpi_)));
    // No region: the window starts windowed and shows whole.
}

const DesignElement* ReticleWindow::elementAt(QPointF clientPos) const
{
    const double ratio = devicePixelRatioF();
    return mouseTargetAt(design_, dpi_, ratio, devicePixelAt(clientPos, ratio));
}

std::vector<IntRect> ReticleWindow::transparentDeviceRects() const
{
    // The region is built in device pixels, the unit the painter snaps the
    // elements to and the window system shapes in.
    const double ratio = devicePixelRatioF();
    return region::designRegion(design_, dpi_ * ratio, roundToInt(width() * ratio),
                                roundToInt(height() * ratio));
}

QRegion ReticleWindow::transparentRegion() const
{
    return platform::logicalCover(transparentDeviceRects(), devicePixelRatioF());
}

void ReticleWindow::ShapeWindow(bool transparent)
{
    if (transparent) {
        shapedRatio_ = devicePixelRatioF();
        if (testAttribute(Qt::WA_TranslucentBackground)) {
            // Qt paints only inside a window's region once it has one: the
            // pixels outside the elements are made transparent before.
            clearingOutsideElements_ = true;
            repaint();
            clearingOutsideElements_ = false;
        }
        frameKeeper_.showShaped(transparentDeviceRects());
    } else {
        frameKeeper_.showFramed();
    }
}

void ReticleWindow::Label1_Click()
{
    ShapeWindow(!isTransparent_);
    isTransparent_ = !isTransparent_;
    toggleCaption_ = toQString(isTransparent_ ? kToggleToWindowed : kToggleToTransparent);
    update();
    platform::showAndActivate(*this);
}

void ReticleWindow::Label2_Click()
{
    platform::quitApplicationNow();
}

void ReticleWindow::Label11_Click()
{
    if (const DesignElement* label = design_.find(kShellLabel)) {
        OpenWithShell(toQString(label->caption));
    }
}

bool ReticleWindow::OpenWithShell(const QString& text)
{
    return platform::openWithShell(text);
}

void ReticleWindow::img_MouseMove(int /*index*/, Qt::MouseButtons buttons,
                                  Qt::KeyboardModifiers /*shift*/, QPointF position)
{
    // A drag on a bar moves the window.
    moveGesture_.drag(buttons, mapToGlobal(position).toPoint());
}

void ReticleWindow::reshapeIfRatioChanged()
{
    if (!isTransparent_ || devicePixelRatioF() == shapedRatio_) {
        return;
    }
    // The elements are now painted on other device pixels: the region must
    // follow them, or it clips them and shows background beside them.
    shapedRatio_ = devicePixelRatioF();
    platform::applyRegion(*this, transparentDeviceRects());
}

void ReticleWindow::paintEvent(QPaintEvent* /*event*/)
{
    // A screen's own ratio may change with no screen change announced (the
    // desktop's scale set anew): every repaint at a new ratio passes here.
    if (isTransparent_ && devicePixelRatioF() != shapedRatio_) {
        QMetaObject::invokeMethod(this, &ReticleWindow::reshapeIfRatioChanged,
                                  Qt::QueuedConnection);
    }
    QPainter painter(this);
    paintDesign(painter, design_, PaintOptions{dpi_, toggleCaption_});
    if ((isTransparent_ || clearingOutsideElements_) &&
        testAttribute(Qt::WA_TranslucentBackground)) {
        // Outside the elements nothing shows, whether or not the compositor
        // reads the region.
        painter.setClipRegion(QRegion(rect()).subtracted(transparentRegion()));
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
    }
}

void ReticleWindow::mousePressEvent(QMouseEvent* event)
{
    beginPress(event, false);
}

void ReticleWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click. No label answers it, so a double
    // click is one click; a bar still drags from it.
    beginPress(event, true);
}

void ReticleWindow::beginPress(QMouseEvent* event, bool doubleClick)
{
    // A new press: whatever the last one left behind (a release the window
    // manager swallowed) no longer counts.
    pressedElement_ = elementAt(exactPosition(*event));
    logInput("press", *event, pressedElement_);
    pressIsDoubleClick_ = doubleClick;
    moveGesture_.press(event->globalPosition().toPoint());
    event->accept();
}

void ReticleWindow::logInput(const char* what, const QMouseEvent& event,
                             const DesignElement* element) const
{
    if (!lcInput().isDebugEnabled()) {
        return;
    }
    const double ratio = devicePixelRatioF();
    const QPointF exact = exactPosition(event);
    const QPoint pixel = devicePixelAt(exact, ratio);
    qCDebug(lcInput,
            "%.*s %s: widget (%.6f, %.6f), window (%.6f, %.6f), screen (%.6f, %.6f), "
            "ratio %g, device pixel (%d, %d), element %s",
            static_cast<int>(design_.designName.size()), design_.designName.data(), what,
            event.position().x(), event.position().y(), exact.x(), exact.y(),
            event.globalPosition().x(), event.globalPosition().y(), ratio, pixel.x(), pixel.y(),
            element != nullptr ? element->displayName().c_str() : "none");
}

void ReticleWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (moveGesture_.motion(event->buttons(), event->globalPosition().toPoint())) {
        return;
    }
    // The pressed element keeps the mouse until the release, so the bar
    // pressed on answers even once the pointer has left its one pixel.
    if (pressedElement_ != nullptr && pressedElement_->isBar()) {
        img_MouseMove(pressedElement_->index, event->buttons(), event->modifiers(),
                      event->position());
    }
}

void ReticleWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const DesignElement* pressed = pressedElement_;
    if (lcInput().isDebugEnabled()) {
        // The element is looked up for the log alone: a release acts on the
        // pressed one.
        logInput("release", *event, elementAt(exactPosition(*event)));
    }
    moveGesture_.release(event->button(), event->globalPosition().toPoint());
    if (event->buttons() == Qt::NoButton) {
        pressedElement_ = nullptr;
    }
    // A click: the left button pressed and released over the same label, the
    // second press of a double click excepted.
    if (event->button() == Qt::LeftButton && pressed != nullptr && pressed->isLabel() &&
        !pressIsDoubleClick_ && elementAt(exactPosition(*event)) == pressed) {
        clickLabel(*pressed);
    }
}

void ReticleWindow::keyPressEvent(QKeyEvent* event)
{
    // The keypad's arrows count as the others; any other modifier makes it
    // another key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        for (const ArrowKey& arrow : kArrowKeys) {
            if (event->key() == arrow.key) {
                const int pixels = modifiers == Qt::ShiftModifier ? kShiftedArrowPixels : 1;
                moveGesture_.nudge(arrow.step * pixels);
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void ReticleWindow::clickLabel(const DesignElement& label)
{
    if (label.is(kToggleLabel)) {
        Label1_Click();
    } else if (label.is(kCloseLabel)) {
        Label2_Click();
    } else if (label.is(kShellLabel)) {
        Label11_Click();
    }
}

} // namespace zentaro
