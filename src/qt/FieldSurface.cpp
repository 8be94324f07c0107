#include "qt/FieldSurface.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zeltor {

namespace {

xcb_connection_t* xcb(void* connection) {
    return static_cast<xcb_connection_t*>(connection);
}

// Whether the server keeps pixels of this depth in 32 bits, low byte blue, as QImage's RGB32.
bool plainPixels(const xcb_setup_t& setup, std::uint8_t depth) {
    if (setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth) return formats.data->bits_per_pixel == 32;
    return false;
}

// Rows a strip holds at most: the scratch picture stays small (52 kB at ratio 1 for the whole
// width), and a request stays within the server's limit.
constexpr int kStripRows = 32;
// A PutImage request's own bytes before its pixels.
constexpr std::uint32_t kPutImageHeader = 24;

} // namespace

std::unique_ptr<FieldSurface> FieldSurface::onThisDisplay(QWidget* parent, Paint paint) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection) != 0) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (!setup || !plainPixels(*setup, 24)) return nullptr;
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(connection) * 4;
    return std::unique_ptr<FieldSurface>(
        new FieldSurface(parent, std::move(paint), connection, maxBytes));
}

FieldSurface::FieldSurface(QWidget* parent, Paint paint, void* connection,
                           std::uint32_t maxRequestBytes)
    : QWidget(parent), paint_(std::move(paint)), connection_(connection),
      maxRequestBytes_(maxRequestBytes) {
    // A window of its own, its parents left as they are, painted by nobody but this.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Clicks fall through to the play field, which takes the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

FieldSurface::~FieldSurface() {
    if (gc_ != 0 && xcb_connection_has_error(xcb(connection_)) == 0) {
        xcb_free_gc(xcb(connection_), gc_);
        xcb_flush(xcb(connection_));
    }
}

QPaintEngine* FieldSurface::paintEngine() const {
    return nullptr;
}

qreal FieldSurface::ratio() const {
    return devicePixelRatioF();
}

// The first time the window is there to draw in: a graphics context for it, and its depth.
bool FieldSurface::bound() {
    if (window_ != 0) return depth_ != 0;
    if (!windowHandle() || !windowHandle()->isExposed()) return false;
    xcb_connection_t* connection = xcb(connection_);
    window_ = static_cast<std::uint32_t>(winId());
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window_), nullptr),
        &std::free);
    if (!geometry || !plainPixels(*xcb_get_setup(connection), geometry->depth)) {
        qWarning("zeltor: the play field's window keeps pixels in another layout; it stays empty");
        return false;
    }
    depth_ = geometry->depth;
    gc_ = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return true;
}

void FieldSurface::sendAreas(const std::vector<QRect>& deviceAreas, qreal ratio) {
    if (deviceAreas.empty() || !bound()) return;
    for (const QRect& area : deviceAreas)
        send(area, ratio);
    xcb_flush(xcb(connection_));
}

// In strips of whole rows, each painted into the scratch pixels and sent as they are.
void FieldSurface::send(const QRect& area, qreal ratio) {
    const int width = area.width();
    const int fitting = static_cast<int>((maxRequestBytes_ - kPutImageHeader) /
                                         (static_cast<std::uint32_t>(width) * 4));
    const int rows = std::max(1, std::min({kStripRows, area.height(), fitting}));
    strip_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        const int height = std::min(rows, area.bottom() + 1 - top);
        paint_(strip_.data(), QRect(area.left(), top, width, height), ratio);
        xcb_put_image(xcb(connection_), XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      static_cast<std::int16_t>(area.left()), static_cast<std::int16_t>(top), 0,
                      depth_, static_cast<std::uint32_t>(width * height * 4),
                      reinterpret_cast<const std::uint8_t*>(strip_.data()));
    }
}

// The whole area, whatever part was exposed: exposures are rare, and the part Qt names in logical
// pixels may leave out a device pixel at its edges at a fractional ratio.
void FieldSurface::paintEvent(QPaintEvent* event) {
    event->accept();
    const qreal r = ratio();
    sendAreas({QRect(0, 0, qRound(width() * r), qRound(height() * r))}, r);
}

} // namespace zeltor
