#include "qt/PlayField.h"

#include "form/WindowDesign.h"
#include "qt/DeviceGrid.h"
#include "qt/FieldSurface.h"
#include "qt/TwipsToPixels.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <utility>
#include <vector>

namespace zeltor {

PlayField::PlayField(const ZeltorForm& form, QWidget* parent, SpritePictures pictures)
    : QFrame(parent), form_(form), painter_(std::move(pictures)), damage_(form) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(design::kPicture1BorderPixels);
    // The frame and the starfield cover every pixel, so nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlayField::~PlayField() = default;

// Through Qt, one request for the whole frame: Qt would merge the rectangles anyway, at a cost
// for each.
void PlayField::sync() {
    const std::vector<QRect>& changes = damage_.changes(form_);
    if (changes.empty()) return;
    if (surface_) {
        const qreal ratio = surface_->ratio();
        DeviceGrid::at(ratio).coverOnDevice(changes, ratio, PlayFieldPainter::innerOnDevice(ratio),
                                            bands_, areas_);
        surface_->sendAreas(areas_, ratio);
        return;
    }
    update(DeviceGrid::at(devicePixelRatioF()).cover(changes).translated(contentsRect().topLeft()));
}

void PlayField::paintEvent(QPaintEvent* event) {
    const QRect inner = contentsRect();
    // The sunken border only when the paint reaches it: moving sprites never do.
    if (!inner.contains(event->rect())) QFrame::paintEvent(event);
    QPainter painter(this);
    painter.translate(inner.topLeft());
    painter_.paint(painter, form_, event->region().translated(-inner.topLeft()));
#if ZELTOR_FIELD_SURFACE
    // After the first paint, once the window shows: making the inner area's window before the
    // window maps would keep the player waiting longer for it.
    if (!surfaceAsked_) {
        surfaceAsked_ = true;
        QMetaObject::invokeMethod(this, &PlayField::makeSurface, Qt::QueuedConnection);
    }
#endif
}

void PlayField::makeSurface() {
    surface_ = FieldSurface::onThisDisplay(this, painter_, form_);
    if (!surface_) return;
    surface_->setGeometry(contentsRect());
    surface_->show();
}

void PlayField::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (surface_) surface_->setGeometry(contentsRect());
}

void PlayField::focusInEvent(QFocusEvent* event) {
    event->accept();
}

void PlayField::focusOutEvent(QFocusEvent* event) {
    event->accept();
}

} // namespace zeltor
