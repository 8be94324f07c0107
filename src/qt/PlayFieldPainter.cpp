#include "qt/PlayFieldPainter.h"

#include "form/WindowDesign.h"
#include "form/ZeltorForm.h"
#include "qt/PlayFieldLayers.h"
#include "qt/TwipsToPixels.h"
#include "qt/ZeltorFonts.h"

#include <QPainter>
#include <QRegion>

#include <utility>

namespace zeltor {

namespace {

const QColor kGameoverRed(255, 0, 0);
// Left-aligned at the top of the label, on one line.
constexpr int kNoticeFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

// Each picture pixel becomes a block of device pixels, never a blend of its neighbours.
QImage scaledTo(qreal ratio, const QImage& picture) {
    if (ratio == 1) return picture;
    QImage scaled =
        picture.scaled(qRound(picture.width() * ratio), qRound(picture.height() * ratio),
                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace

PlayFieldPainter::PlayFieldPainter(SpritePictures pictures)
    : pictures_(std::move(pictures)), notice_(ZeltorFonts::notice()) {}

void PlayFieldPainter::paint(QPainter& painter, const ZeltorForm& form) const {
    paint(painter, form, QRegion(innerAreaRect()));
}

void PlayFieldPainter::paint(QPainter& painter, const ZeltorForm& form,
                             const QRegion& region) const {
    const AtRatio& at = atRatio(painter.device()->devicePixelRatio(), form.lblGameover.Caption);
    const PlayFieldLayers layers = playFieldLayers(form);
    painter.save();
    // One picture pixel to one pixel block at any device pixel ratio: never blend when scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect inner = innerAreaRect();
    for (const QRect& rect : region) {
        const QRect area = rect.intersected(inner);
        if (!area.isEmpty()) paintArea(painter, layers, area, at);
    }
    painter.restore();
}

void PlayFieldPainter::paintArea(QPainter& painter, const PlayFieldLayers& layers,
                                 const QRect& area, const AtRatio& at) {
    painter.setClipRect(area);
    // The starfield's 4 right columns and 3 bottom rows fall outside the inner area. The part
    // to copy is given in the picture's own pixels, the device's.
    const qreal ratio = at.ratio;
    painter.drawImage(
        QRectF(area), at.pictures.starfield,
        QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));

    // Back to front, each picture opaque at its own size: over a star or another sprite the
    // whole rectangle hides what lies beneath. "GAME OVER" shows only its letters, the label's
    // background is transparent.
    for (const PlayFieldLayer& layer : layers) {
        if (!layer.visible || !layer.place.intersects(area)) continue;
        painter.drawImage(layer.place.topLeft(),
                          layer.picture ? at.pictures.*layer.picture : at.notice);
    }
}

// Compares the caption without copying it, so that a paint allocates nothing.
const PlayFieldPainter::AtRatio& PlayFieldPainter::atRatio(qreal ratio,
                                                           const std::string& caption) const {
    if (scaled_.ratio != ratio) {
        scaled_.ratio = ratio;
        scaled_.pictures = {
            scaledTo(ratio, pictures_.starfield), scaledTo(ratio, pictures_.ship),
            scaledTo(ratio, pictures_.enemy),     scaledTo(ratio, pictures_.shipBom),
            scaledTo(ratio, pictures_.enemyBom),  scaledTo(ratio, pictures_.beem)};
        scaled_.notice = QImage(); // made again below, at the new ratio
    }
    if (scaled_.notice.isNull() || scaled_.caption != caption) {
        scaled_.notice = noticePicture(QString::fromStdString(caption), ratio);
        scaled_.caption = caption;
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
// or clear: the font engine may smooth large letters whatever the font asks, so its coverage is cut
// at one half.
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
            row[x] = qAlpha(row[x]) >= 128 ? kGameoverRed.rgb() : qRgba(0, 0, 0, 0);
    }
    return notice.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace zeltor
