#include "qt/FieldSurface.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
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

std::unique_ptr<FieldSurface> FieldSurface::onThisDisplay(QWidget* parent,
                                                          const PlayFieldPainter& painter,
                                                          const ZeltorForm& form) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection) != 0) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (!setup || !plainPixels(*setup, 24)) return nullptr;
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(connection) * 4;
    return std::unique_ptr<FieldSurface>(
        new FieldSurface(parent, painter, form, connection, maxBytes));
}

FieldSurface::FieldSurface(QWidget* parent, const PlayFieldPainter& painter, const ZeltorForm& form,
                           void* connection, std::uint32_t maxRequestBytes)
    : QWidget(parent), painter_(painter), form_(form), connection_(connection),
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
    if (gc_ == 0 || xcb_connection_has_error(xcb(connection_)) != 0) return;
    freePixmaps();
    xcb_free_gc(xcb(connection_), gc_);
    xcb_flush(xcb(connection_));
}

QPaintEngine* FieldSurface::paintEngine() const {
    return nullptr;
}

qreal FieldSurface::ratio() const {
    if (shownRatio_ == 0) shownRatio_ = devicePixelRatioF();
    return shownRatio_;
}

bool FieldSurface::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Paint:
    case QEvent::WinIdChange:
        shownRatio_ = 0;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The first time the window is there to draw in: a graphics context for it, and its depth. The
// pixmaps and the context serve any window of the screen, should Qt make the window again.
bool FieldSurface::bound() {
    if (window_ != 0) {
        if (const WId now = internalWinId(); now != 0) window_ = static_cast<std::uint32_t>(now);
        return depth_ != 0;
    }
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
    keepRatio(ratio);
    PlayFieldPainter::DeviceLayers layers;
    const std::size_t shown = painter_.deviceLayers(form_, ratio, layers);
    for (const QRect& area : deviceAreas)
        compose(area, layers, shown);
    xcb_flush(xcb(connection_));
}

// In strips of whole rows, each painted into the scratch pixels and sent as they are.
template <typename Paint>
void FieldSurface::put(std::uint32_t drawable, const QRect& area, QPoint to, Paint paint) {
    const int width = area.width();
    const int fitting = static_cast<int>((maxRequestBytes_ - kPutImageHeader) /
                                         (static_cast<std::uint32_t>(width) * 4));
    const int rows = std::max(1, std::min({kStripRows, area.height(), fitting}));
    strip_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        const int height = std::min(rows, area.bottom() + 1 - top);
        paint(strip_.data(), QRect(area.left(), top, width, height));
        xcb_put_image(xcb(connection_), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      static_cast<std::int16_t>(to.x()),
                      static_cast<std::int16_t>(to.y() + top - area.top()), 0, depth_,
                      static_cast<std::uint32_t>(width * height * 4),
                      reinterpret_cast<const std::uint8_t*>(strip_.data()));
    }
}

void FieldSurface::keepRatio(qreal ratio) {
    if (ratio_ == ratio) return;
    freePixmaps();
    ratio_ = ratio;
    xcb_connection_t* connection = xcb(connection_);
    const QRect inner = PlayFieldPainter::innerOnDevice(ratio);
    const std::uint32_t sky = xcb_generate_id(connection);
    // Checked, once for each ratio: a server short of memory leaves the field to be sent as
    // images.
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(connection,
                          xcb_create_pixmap_checked(connection, depth_, sky, window_,
                                                    static_cast<std::uint16_t>(inner.width()),
                                                    static_cast<std::uint16_t>(inner.height()))),
        &std::free);
    if (error) return;
    sky_ = sky;
    put(sky_, inner, QPoint(0, 0), [this, ratio](std::uint32_t* pixels, const QRect& strip) {
        painter_.paintBackground(pixels, strip, ratio);
    });
}

std::uint32_t FieldSurface::pixmapOf(const QImage& picture) {
    const qint64 key = picture.cacheKey();
    for (const Picture& kept : pictures_)
        if (kept.key == key) return kept.pixmap;
    xcb_connection_t* connection = xcb(connection_);
    const std::uint32_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, depth_, pixmap, window_,
                      static_cast<std::uint16_t>(picture.width()),
                      static_cast<std::uint16_t>(picture.height()));
    put(pixmap, picture.rect(), QPoint(0, 0),
        [&picture](std::uint32_t* pixels, const QRect& strip) {
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                std::copy_n(reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y)),
                            strip.width(), pixels + (y - strip.top()) * strip.width());
        });
    pictures_.push_back({key, pixmap});
    return pixmap;
}

// Each picture that reaches the area back to front, the sky and stars where none does. Where
// none of those pictures overlaps another there, each pixel of the window is written once, with
// what it shows now, straight onto it; otherwise all goes into the scratch pixmap first and from
// there onto the window at once, so that the window never shows a sprite missing. A picture
// with clear pixels makes the area painted here and sent as an image.
void FieldSurface::compose(const QRect& area, const PlayFieldPainter::DeviceLayers& layers,
                           std::size_t shown) {
    // The part of each picture that reaches the area, found once.
    std::array<QRect, kPlayFieldLayers> parts;
    std::array<std::size_t, kPlayFieldLayers> of{};
    std::size_t reaching = 0;
    bool opaque = sky_ != 0;
    bool overlapping = false;
    for (std::size_t i = 0; i < shown; ++i) {
        const QRect part = layers[i].place.intersected(area);
        if (part.isEmpty()) continue;
        opaque = opaque && layers[i].picture->format() == QImage::Format_RGB32;
        for (std::size_t j = 0; j < reaching && !overlapping; ++j)
            overlapping = parts[j].intersects(part);
        of[reaching] = i;
        parts[reaching++] = part;
    }
    if (!opaque) {
        put(window_, area, area.topLeft(), [this](std::uint32_t* pixels, const QRect& strip) {
            painter_.paint(pixels, form_, strip, ratio_);
        });
        return;
    }
    const std::vector<QRect>& sky = skyBands_.uncovered(area, parts.data(), reaching);
    xcb_connection_t* connection = xcb(connection_);
    if (overlapping &&
        (scratchSize_.width() < area.width() || scratchSize_.height() < area.height())) {
        if (scratch_ != 0) xcb_free_pixmap(connection, scratch_);
        scratchSize_ = scratchSize_.expandedTo(area.size());
        scratch_ = xcb_generate_id(connection);
        xcb_create_pixmap(connection, depth_, scratch_, window_,
                          static_cast<std::uint16_t>(scratchSize_.width()),
                          static_cast<std::uint16_t>(scratchSize_.height()));
    }
    const std::uint32_t target = overlapping ? scratch_ : window_;
    const QPoint offset = overlapping ? -area.topLeft() : QPoint(0, 0);
    const auto copy = [&](std::uint32_t from, std::uint32_t to, QPoint source, QPoint at,
                          QSize size) {
        xcb_copy_area(connection, from, to, gc_, static_cast<std::int16_t>(source.x()),
                      static_cast<std::int16_t>(source.y()), static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y()), static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()));
    };
    for (const QRect& open : sky)
        copy(sky_, target, open.topLeft(), open.topLeft() + offset, open.size());
    for (std::size_t k = 0; k < reaching; ++k) {
        const PlayFieldPainter::DeviceLayer& layer = layers[of[k]];
        copy(pixmapOf(*layer.picture), target, parts[k].topLeft() - layer.place.topLeft(),
             parts[k].topLeft() + offset, parts[k].size());
    }
    if (overlapping) copy(scratch_, window_, QPoint(0, 0), area.topLeft(), area.size());
}

void FieldSurface::freePixmaps() {
    xcb_connection_t* connection = xcb(connection_);
    for (const std::uint32_t pixmap : {sky_, scratch_})
        if (pixmap != 0) xcb_free_pixmap(connection, pixmap);
    for (const Picture& kept : pictures_)
        xcb_free_pixmap(connection, kept.pixmap);
    sky_ = 0;
    scratch_ = 0;
    scratchSize_ = QSize();
    pictures_.clear();
    ratio_ = 0;
}

// The whole area painted here, whatever part was exposed: exposures are rare, and the part Qt
// names in logical pixels may leave out a device pixel at its edges at a fractional ratio.
void FieldSurface::paintEvent(QPaintEvent* event) {
    event->accept();
    if (!bound()) return;
    const qreal r = ratio();
    const QRect area = PlayFieldPainter::innerOnDevice(r).intersected(
        QRect(0, 0, qRound(width() * r), qRound(height() * r)));
    put(window_, area, area.topLeft(), [this, r](std::uint32_t* pixels, const QRect& strip) {
        painter_.paint(pixels, form_, strip, r);
    });
    xcb_flush(xcb(connection_));
}

} // namespace zeltor
