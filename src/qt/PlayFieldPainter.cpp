#include "qt/PlayFieldPainter.h"

#include "form/WindowDesign.h"
#include "form/ZeltorForm.h"
#include "qt/TwipsToPixels.h"
#include "qt/ZeltorFonts.h"

#include <QPainter>

#include <utility>

namespace zeltor {

namespace {
const QColor kGameoverRed(255, 0, 0);
} // namespace

PlayFieldPainter::PlayFieldPainter(SpritePictures pictures)
    : pictures_(std::move(pictures)), notice_(ZeltorFonts::notice()) {}

void PlayFieldPainter::paint(QPainter& painter, const ZeltorForm& form) const {
    painter.save();
    // One picture pixel to one pixel block at any device pixel ratio: never blend when scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(innerAreaRect(), Qt::IntersectClip);

    // The starfield's 4 right columns and 3 bottom rows fall outside the inner area.
    painter.drawImage(QPoint(0, 0), pictures_.starfield);

    // Back to front.
    drawImage(painter, form.imgShip, pictures_.ship);
    drawImage(painter, form.imgBeem, pictures_.beem);
    for (const Image& enemy : form.imgEnemy)
        drawImage(painter, enemy, pictures_.enemy);
    drawGameover(painter, form);
    drawImage(painter, form.imgEnemyBom, pictures_.enemyBom);
    drawImage(painter, form.imgShipBom, pictures_.shipBom);

    painter.restore();
}

// Opaque, at the picture's own size: over a star or another sprite the whole rectangle hides
// what lies beneath.
void PlayFieldPainter::drawImage(QPainter& painter, const Image& image, const QImage& picture) {
    if (!image.Visible) return;
    painter.drawImage(pixelRect(image).topLeft(), picture);
}

// Only the letters: the label's background is transparent.
void PlayFieldPainter::drawGameover(QPainter& painter, const ZeltorForm& form) const {
    if (!form.lblGameover.Visible) return;
    const QRect rect = pixelRect(design::lblGameover.place);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(notice_);
    painter.setPen(kGameoverRed);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(form.lblGameover.Caption));
    painter.restore();
}

} // namespace zeltor
