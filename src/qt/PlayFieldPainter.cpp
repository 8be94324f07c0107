#include "qt/PlayFieldPainter.h"

#include "form/WindowDesign.h"
#include "form/ZeltorForm.h"
#include "qt/PlayFieldLayers.h"
#include "qt/TwipsToPixels.h"
#include "qt/ZeltorFonts.h"

#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zeltor {

namespace {

const QColor kGameoverRed(255, 0, 0);
// Left-aligned at the top of the label, on one line.
constexpr int kNoticeFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

// Each picture pixel becomes a block of device pixels, never a blend of its neighbours. Kept
// at a device pixel ratio of 1: the painter places it in device pixels.
QImage scaledTo(qreal ratio, const QImage& picture) {
    if (ratio == 1) return picture;
    return picture.scaled(qRound(picture.width() * ratio), qRound(picture.height() * ratio),
                          Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A logical place in the device pixels the painter paints in.
QPoint onDevice(QPoint place, qreal ratio) {
    return {qRound(place.x() * ratio), qRound(place.y() * ratio)};
}

// A logical rectangle in device pixels, each edge on the device pixel edge nearest it, so that
// two rectangles that meet still meet.
QRect onDevice(const QRect& rect, qreal ratio) {
    const QPoint topLeft = onDevice(rect.topLeft(), ratio);
    const QPoint end = onDevice(rect.topLeft() + QPoint(rect.width(), rect.height()), ratio);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

// Opaque RGB32, or premultiplied with only clear and opaque pixels: painted over plain pixels,
// each of its pixels either replaces the one beneath or leaves it.
bool plainPicture(const QImage& picture) {
    if (picture.isNull() || picture.format() == QImage::Format_RGB32) return true;
    if (picture.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255) return false;
    }
    return true;
}

} // namespace

PlayFieldPainter::PlayFieldPainter(SpritePictures pictures)
    : pictures_(std::move(pictures)), notice_(ZeltorFonts::notice()) {
    const QImage starfield = pictures_.starfield.convertToFormat(QImage::Format_RGB32);
    pictures_.starfield = QImage();
    sky_ = starfield.isNull() ? qRgb(0, 0, 0) : starfield.pixel(0, 0);
    // Each row's runs of one colour, a run going on downwards while the row below has the same
    // one: a round star is then three rectangles, not four rows.
    std::vector<std::size_t> open; // the stars that reached the row above
    const int width = starfield.width();
    for (int y = 0; y < starfield.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(starfield.constScanLine(y));
        std::vector<std::size_t> reaching;
        for (int x = 0; x < width;) {
            int end = x + 1;
            while (end < width && row[end] == row[x])
                ++end;
            if (row[x] != sky_) {
                const QRect run(x, y, end - x, 1);
                std::size_t star = stars_.size();
                for (const std::size_t above : open)
                    if (stars_[above].colour == row[x] && stars_[above].place.left() == x &&
                        stars_[above].place.width() == run.width())
                        star = above;
                if (star == stars_.size())
                    stars_.push_back({run, row[x]});
                else
                    stars_[star].place.setBottom(y);
                reaching.push_back(star);
            }
            x = end;
        }
        open = std::move(reaching);
    }
}

void PlayFieldPainter::paint(QPainter& painter, const ZeltorForm& form) const {
    paint(painter, form, QRegion(innerAreaRect()));
}

void PlayFieldPainter::paint(QPainter& painter, const ZeltorForm& form,
                             const QRegion& region) const {
    const qreal ratio = painter.device()->devicePixelRatio();
    const AtRatio& at = atRatio(ratio, form.lblGameover.Visible, form.lblGameover.Caption);
    const PlayFieldLayers layers = playFieldLayers(form);
    painter.save();
    // From here on the painter's units are device pixels, its origin on the device pixel nearest
    // the inner area's top left: every edge a whole device pixel, whatever the ratio.
    const QTransform logical = painter.worldTransform();
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(QPointF(0, 0));
    const QPoint shift(qRound(origin.x()), qRound(origin.y()));
    // The inner area's device pixels, as the painter rounds its edges.
    const QRectF innerMapped = device.mapRect(QRectF(innerAreaRect()));
    const QRect inner(
        QPoint(qRound(innerMapped.left()) - shift.x(), qRound(innerMapped.top()) - shift.y()),
        QPoint(qRound(innerMapped.right()) - shift.x() - 1,
               qRound(innerMapped.bottom()) - shift.y() - 1));
    painter.setWorldTransform(QTransform::fromTranslate(shift.x(), shift.y()) * device.inverted() *
                              logical);
    // At a whole ratio a rectangle's device pixels are exact; at a fractional one a pixel more
    // on each side keeps every device pixel Qt may round it to.
    const int spare = ratio == std::floor(ratio) ? 0 : 1;
    for (const QRect& rect : region) {
        const QRect area(
            QPoint(static_cast<int>(std::floor(rect.left() * ratio)) - spare,
                   static_cast<int>(std::floor(rect.top() * ratio)) - spare),
            QPoint(static_cast<int>(std::ceil((rect.right() + 1) * ratio)) - 1 + spare,
                   static_cast<int>(std::ceil((rect.bottom() + 1) * ratio)) - 1 + spare));
        const QRect clipped = area.intersected(inner);
        if (!clipped.isEmpty()) paintArea(painter, layers, clipped, at, sky_);
    }
    painter.restore();
}

void PlayFieldPainter::paint(std::uint32_t* pixels, const ZeltorForm& form, const QRect& area,
                             qreal ratio) const {
    const AtRatio& at = atRatio(ratio, form.lblGameover.Visible, form.lblGameover.Caption);
    const QRect clipped = area.intersected(innerOnDevice(ratio));
    if (clipped.isEmpty()) return;
    if (at.plain && at.plainNotice) {
        composeArea(pixels, area, playFieldLayers(form), clipped, at, sky_);
        return;
    }
    QImage picture(reinterpret_cast<uchar*>(pixels), area.width(), area.height(),
                   static_cast<qsizetype>(area.width()) * 4, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.translate(-area.topLeft());
    paintArea(painter, playFieldLayers(form), clipped, at, sky_);
}

void PlayFieldPainter::paintBackground(std::uint32_t* pixels, const QRect& area,
                                       qreal ratio) const {
    const AtRatio& at = atRatio(ratio, false, std::string());
    const QRect clipped = area.intersected(innerOnDevice(ratio));
    if (!clipped.isEmpty()) composeArea(pixels, area, PlayFieldLayers{}, clipped, at, sky_);
}

std::size_t PlayFieldPainter::deviceLayers(const ZeltorForm& form, qreal ratio,
                                           DeviceLayers& layers) const {
    const AtRatio& at = atRatio(ratio, form.lblGameover.Visible, form.lblGameover.Caption);
    std::size_t shown = 0;
    for (const PlayFieldLayer& layer : playFieldLayers(form)) {
        if (layer.visible) layers[shown++] = placed(layer, at);
    }
    return shown;
}

QRect PlayFieldPainter::innerOnDevice(qreal ratio) {
    return onDevice(QRect(QPoint(0, 0), innerAreaRect().size()), ratio);
}

void PlayFieldPainter::paintArea(QPainter& painter, const PlayFieldLayers& layers,
                                 const QRect& area, const AtRatio& at, QRgb sky) {
    painter.setClipRect(area);
    painter.fillRect(area, QColor(sky));
    // The stars by their top rows: only those from the tallest star's height above the area down
    // to its bottom can reach it.
    for (auto star = firstStar(at, area.top());
         star != at.stars.end() && star->place.top() <= area.bottom(); ++star) {
        const QRect& place = star->place;
        if (place.bottom() >= area.top() && place.right() >= area.left() &&
            place.left() <= area.right())
            painter.fillRect(place, QColor(star->colour));
    }

    // Back to front, each picture opaque at its own size: over a star or another sprite the
    // whole rectangle hides what lies beneath. "GAME OVER" shows only its letters, the label's
    // background is transparent.
    for (const PlayFieldLayer& layer : layers) {
        if (!layer.visible) continue;
        const auto [place, picture] = placed(layer, at);
        if (place.intersects(area)) painter.drawImage(place.topLeft(), *picture);
    }
}

PlayFieldPainter::DeviceLayer PlayFieldPainter::placed(const PlayFieldLayer& layer,
                                                       const AtRatio& at) {
    const QImage& picture = layer.picture ? at.pictures.*layer.picture : at.notice;
    return {QRect(onDevice(layer.place.topLeft(), at.ratio), picture.size()), &picture};
}

std::vector<PlayFieldPainter::Star>::const_iterator PlayFieldPainter::firstStar(const AtRatio& at,
                                                                                int top) {
    return std::lower_bound(at.stars.begin(), at.stars.end(), top - at.tallestStar,
                            [](const Star& star, int row) { return star.place.top() < row; });
}

// What paintArea paints, straight into the pixels: the sky, the stars, then each picture's rows
// copied (its clear pixels left as they were). `area` is where the pixels stand, `clipped` the
// part of it within the inner area.
void PlayFieldPainter::composeArea(std::uint32_t* pixels, const QRect& area,
                                   const PlayFieldLayers& layers, const QRect& clipped,
                                   const AtRatio& at, QRgb sky) {
    const qsizetype perRow = area.width();
    const auto fill = [&](const QRect& rect, QRgb colour) {
        const QRect part = rect.intersected(clipped);
        if (part.isEmpty()) return;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            std::uint32_t* row = pixels + (y - area.top()) * perRow + (part.left() - area.left());
            std::fill_n(row, part.width(), 0xff000000U | colour);
        }
    };
    fill(clipped, sky);
    for (auto star = firstStar(at, clipped.top());
         star != at.stars.end() && star->place.top() <= clipped.bottom(); ++star)
        fill(star->place, star->colour);
    for (const PlayFieldLayer& layer : layers) {
        if (!layer.visible) continue;
        const auto [place, shown] = placed(layer, at);
        const QImage& picture = *shown;
        const QRect part = place.intersected(clipped);
        if (part.isEmpty()) continue;
        const bool opaque = picture.format() == QImage::Format_RGB32;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y - place.top())) +
                (part.left() - place.left());
            std::uint32_t* to = pixels + (y - area.top()) * perRow + (part.left() - area.left());
            if (opaque) {
                std::copy_n(from, part.width(), to);
                continue;
            }
            for (int x = 0; x < part.width(); ++x)
                if (qAlpha(from[x]) != 0) to[x] = from[x];
        }
    }
}

// Compares the caption without copying it, so that a paint allocates nothing.
// "GAME OVER" is drawn when it first shows, not at start: most of a run never needs it.
const PlayFieldPainter::AtRatio& PlayFieldPainter::atRatio(qreal ratio, bool withNotice,
                                                           const std::string& caption) const {
    if (scaled_.ratio != ratio) {
        scaled_.ratio = ratio;
        scaled_.pictures = {QImage(),
                            scaledTo(ratio, pictures_.ship),
                            scaledTo(ratio, pictures_.enemy),
                            scaledTo(ratio, pictures_.shipBom),
                            scaledTo(ratio, pictures_.enemyBom),
                            scaledTo(ratio, pictures_.beem)};
        scaled_.stars.clear();
        scaled_.tallestStar = 0;
        for (const Star& star : stars_) {
            scaled_.stars.push_back({onDevice(star.place, ratio), star.colour});
            scaled_.tallestStar =
                std::max(scaled_.tallestStar, scaled_.stars.back().place.height());
        }
        scaled_.notice = QImage(); // made again below, at the new ratio
        scaled_.plain =
            plainPicture(scaled_.pictures.ship) && plainPicture(scaled_.pictures.enemy) &&
            plainPicture(scaled_.pictures.shipBom) && plainPicture(scaled_.pictures.enemyBom) &&
            plainPicture(scaled_.pictures.beem);
        scaled_.plainNotice = true;
    }
    if (withNotice && (scaled_.notice.isNull() || scaled_.caption != caption)) {
        scaled_.notice = noticePicture(QString::fromStdString(caption), ratio);
        scaled_.caption = caption;
        scaled_.plainNotice = plainPicture(scaled_.notice);
    }
    return scaled_;
}

QFont PlayFieldPainter::noticeFont(const QString& caption, qreal ratio) const {
    // Drawn into a picture of its own, from that picture's top left.
    const QRect label(QPoint(0, 0), pixelRect(design::lblGameover.place).size());
    return ZeltorFonts::fitted(notice_, {{caption, label, kNoticeFlags}}, ratio);
}

// The caption in the notice font, left-aligned at the top of the label, on one line, every
// letter inside the label also where another face stands in. Each device pixel is either pure red
// or clear, by the design's cut of the font's coverage.
QImage PlayFieldPainter::noticePicture(const QString& caption, qreal ratio) const {
    const QRect label(QPoint(0, 0), pixelRect(design::lblGameover.place).size());
    QImage notice(qRound(label.width() * ratio), qRound(label.height() * ratio),
                  QImage::Format_ARGB32);
    notice.setDevicePixelRatio(ratio);
    notice.fill(Qt::transparent);
    {
        QPainter letters(&notice);
        letters.setRenderHint(QPainter::TextAntialiasing, false);
        letters.setRenderHint(QPainter::Antialiasing, false);
        letters.setFont(noticeFont(caption, ratio));
        letters.setPen(kGameoverRed);
        letters.drawText(label, kNoticeFlags, caption);
    }
    for (int y = 0; y < notice.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(notice.scanLine(y));
        for (int x = 0; x < notice.width(); ++x)
            row[x] = design::isNoticeInk(qAlpha(row[x])) ? kGameoverRed.rgb() : qRgba(0, 0, 0, 0);
    }
    notice.setDevicePixelRatio(1); // placed in device pixels, as the sprites are
    return notice.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace zeltor
