#include "qt/PlayFieldPainter.h"

#include "form/WindowDesign.h"
#include "form/ZeltorForm.h"
#include "qt/TwipsToPixels.h"
#include "qt/ZeltorFonts.h"

#include <QPainter>
#include <QRegion>

#include <utility>

namespace zeltor {

namespace {
const QColor kGameoverRed(255, 0, 0);
} // namespace

PlayFieldPainter::PlayFieldPainter(SpritePictures pictures)
    : pictures_(std::move(pictures)), notice_(ZeltorFonts::notice()) {}

void PlayFieldPainter::paint(QPainter& painter, const ZeltorForm& form) const {
    paint(painter, form, QRegion(innerAreaRect()));
}

void PlayFieldPainter::paint(QPainter& painter, const ZeltorForm& form,
                             const QRegion& region) const {
    painter.save();
    // One picture pixel to one pixel block at any device pixel ratio: never blend when scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect inner = innerAreaRect();
    for (const QRect& rect : region) {
        const QRect area = rect.intersected(inner);
        if (!area.isEmpty()) paintArea(painter, form, area);
    }
    painter.restore();
}

void PlayFieldPainter::paintArea(QPainter& painter, const ZeltorForm& form,
                                 const QRect& area) const {
    painter.setClipRect(area);
    // The starfield's 4 right columns and 3 bottom rows fall outside the inner area.
    painter.drawImage(area.topLeft(), pictures_.starfield, area);

    // Back to front.
    drawImage(painter, area, form.imgShip, pictures_.ship);
    drawImage(painter, area, form.imgBeem, pictures_.beem);
    for (const Image& enemy : form.imgEnemy)
        drawImage(painter, area, enemy, pictures_.enemy);
    drawGameover(painter, area, form);
    drawImage(painter, area, form.imgEnemyBom, pictures_.enemyBom);
    drawImage(painter, area, form.imgShipBom, pictures_.shipBom);
}

// Opaque, at the picture's own size: over a star or another sprite the whole rectangle hides
// what lies beneath.
void PlayFieldPainter::drawImage(QPainter& painter, const QRect& area, const Image& image,
                                 const QImage& picture) {
    if (!image.Visible) return;
    const QRect place = pixelRect(image);
    if (!place.intersects(area)) return;
    painter.drawImage(place.topLeft(), picture);
}

// Only the letters: the label's background is transparent.
void PlayFieldPainter::drawGameover(QPainter& painter, const QRect& area,
                                    const ZeltorForm& form) const {
    if (!form.lblGameover.Visible) return;
    const QRect rect = pixelRect(design::lblGameover.place);
    if (!rect.intersects(area)) return;
    painter.save();
    painter.setClipRect(rect.intersected(area));
    painter.setFont(notice_);
    painter.setPen(kGameoverRed);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(form.lblGameover.Caption));
    painter.restore();
}

} // namespace zeltor
