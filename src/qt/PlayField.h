#pragma once

#include "qt/PlayFieldDamage.h"
#include "qt/PlayFieldPainter.h"
#include "qt/RectBands.h"

#include <QFrame>

#include <memory>
#include <vector>

namespace zeltor {

class FieldSurface;
class ZeltorForm;

// Picture1, the play field: a sunken 2-pixel frame around a 405 x 405 inner area that shows
// the starfield with every sprite and "GAME OVER" of the control model. The sprites are no
// widgets of their own; this one widget draws them all.
class PlayField : public QFrame {
    Q_OBJECT

public:
    PlayField(const ZeltorForm& form, QWidget* parent,
              SpritePictures pictures = SpritePictures::builtIn());
    ~PlayField() override;

    // Whether the frames go straight to the X server (the inner area a window of its own, made
    // just after the field's first paint) rather than through Qt's backing store.
    bool sendsFramesStraight() const { return surface_ != nullptr; }

    // Shows what has changed in the model since the last call: sent at once where the frames go
    // straight to the X server, otherwise a repaint scheduled, which Qt merges into one paint
    // per frame.
    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The inner area's window, where there is one, follows the field.
    void resizeEvent(QResizeEvent* event) override;
    // The field shows no sign of the focus, so the focus coming or going changes nothing on
    // screen and repaints nothing: Qt's own handlers would repaint the whole field.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void makeSurface();

    const ZeltorForm& form_;
    PlayFieldPainter painter_;
    PlayFieldDamage damage_;
    std::unique_ptr<FieldSurface> surface_;
    // A frame's device pixels to send, kept from frame to frame.
    RectBands bands_;
    std::vector<QRect> areas_;
    bool surfaceAsked_ = false;
};

} // namespace zeltor
