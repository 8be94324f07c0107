#pragma once

#include "qt/PlayFieldPainter.h"
#include "qt/RectBands.h"

#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QPaintEngine;

namespace zeltor {

class ZeltorForm;

// The play field's inner area as a window of its own on an X server, whose frames the server
// composes itself, through the connection Qt's xcb platform holds: it keeps the sky with its
// stars and each sprite's picture at the window's device pixel ratio as pixmaps of its own, and
// for each changed rectangle copies each picture that reaches it, back to front, and the sky
// where none does, onto the window (through a scratch pixmap where pictures overlap, so that
// the window never shows a sprite missing). No pixels travel for a frame; where a
// picture has clear pixels ("GAME OVER") the rectangle is painted here and sent as an image, as
// is the whole area when the window is exposed. Only where the server keeps 24-bit pixels in 32
// bits with the low byte blue (the program's own pixel layout); elsewhere, and on any other
// platform (Wayland, offscreen), there is none and the field paints through Qt as any widget
// does.
class FieldSurface : public QWidget {
public:
    // Null unless the application shows its windows through an X server with that layout.
    static std::unique_ptr<FieldSurface>
    onThisDisplay(QWidget* parent, const PlayFieldPainter& painter, const ZeltorForm& form);
    ~FieldSurface() override;

    // Shows these device pixels of the area afresh, at `ratio`, once the window has shown.
    void sendAreas(const std::vector<QRect>& deviceAreas, qreal ratio);
    // The device pixel ratio the window is shown at: read from Qt once, and again after each
    // event that may come with another (another screen, a resize, an exposure), since Qt's
    // answer walks the window's screens and scaling factors on every call.
    qreal ratio() const;

    QPaintEngine* paintEngine() const override;

protected:
    bool event(QEvent* event) override;
    // Exposed: the whole area sent afresh.
    void paintEvent(QPaintEvent* event) override;

private:
    FieldSurface(QWidget* parent, const PlayFieldPainter& painter, const ZeltorForm& form,
                 void* connection, std::uint32_t maxRequestBytes);
    bool bound();
    // The area's pixels as `paint` gives them, into `drawable` from `to`, in strips of rows.
    template <typename Paint>
    void put(std::uint32_t drawable, const QRect& area, QPoint to, Paint paint);
    // The sky and stars at `ratio` on the server, and no pictures of another ratio.
    void keepRatio(qreal ratio);
    std::uint32_t pixmapOf(const QImage& picture);
    void compose(const QRect& area, const PlayFieldPainter::DeviceLayers& layers,
                 std::size_t shown);
    void freePixmaps();

    const PlayFieldPainter& painter_;
    const ZeltorForm& form_;
    void* connection_; // the xcb_connection_t of Qt's platform
    std::uint32_t maxRequestBytes_;
    std::uint32_t window_ = 0;
    std::uint32_t gc_ = 0;
    std::uint8_t depth_ = 0;
    // The device pixel ratio last read from Qt; 0 until it is read (again).
    mutable qreal shownRatio_ = 0;
    // The pixmaps, at one ratio: the sky and stars, the scratch, each picture by its cache key.
    qreal ratio_ = 0;
    std::uint32_t sky_ = 0;
    std::uint32_t scratch_ = 0;
    QSize scratchSize_;
    struct Picture {
        qint64 key;
        std::uint32_t pixmap;
    };
    std::vector<Picture> pictures_;
    // One strip of rows at a time, kept so that a paint allocates nothing.
    std::vector<std::uint32_t> strip_;
    // The sky's part of a rectangle, kept likewise.
    RectBands skyBands_;
};

} // namespace zeltor
