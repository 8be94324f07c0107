#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPaintEngine;

namespace zeltor {

// The play field's inner area as a window of its own on an X server, into which the field's
// frames go straight from the program's own pictures of the changed rectangles, each sent with
// one PutImage request through the connection Qt's xcb platform holds: no backing store, no
// repaint of anything around it and no copy inside the server, as the least a program can do to
// show such frames. Only where the server keeps 24-bit pixels in 32 bits with the low byte blue
// (the program's own pixel layout); elsewhere, and on any other platform (Wayland, offscreen),
// there is none and the field paints through Qt as any widget does.
class FieldSurface : public QWidget {
public:
    // Paints the given device pixels of the inner area (from its top-left) as 32-bit pixels
    // 0xffRRGGBB, the area's width to a row.
    using Paint = std::function<void(std::uint32_t* pixels, const QRect& area, qreal ratio)>;

    // Null unless the application shows its windows through an X server with that layout.
    static std::unique_ptr<FieldSurface> onThisDisplay(QWidget* parent, Paint paint);
    ~FieldSurface() override;

    // Sends these device pixels of the area, painted afresh at `ratio`, once the window has
    // shown.
    void sendAreas(const std::vector<QRect>& deviceAreas, qreal ratio);
    // The device pixel ratio the window is shown at.
    qreal ratio() const;

    QPaintEngine* paintEngine() const override;

protected:
    // Exposed: the region painted afresh.
    void paintEvent(QPaintEvent* event) override;

private:
    FieldSurface(QWidget* parent, Paint paint, void* connection, std::uint32_t maxRequestBytes);
    bool bound();
    void send(const QRect& area, qreal ratio);

    Paint paint_;
    void* connection_; // the xcb_connection_t of Qt's platform
    std::uint32_t maxRequestBytes_;
    std::uint32_t window_ = 0;
    std::uint32_t gc_ = 0;
    std::uint8_t depth_ = 0;
    // One strip of rows at a time, kept between frames so that a frame allocates nothing.
    std::vector<std::uint32_t> strip_;
};

} // namespace zeltor
