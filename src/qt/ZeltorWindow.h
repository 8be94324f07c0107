#pragma once

#include "game/frmZeltor.h"
#include "platform/RandomSource.h"
#include "platform/TimerService.h"
#include "qt/KeyPreview.h"
#include "qt/PlayField.h"
#include "qt/TimerDrive.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdint>

namespace zeltor {

// frmZeltor on screen. It builds every control at its stored place, raises the window's Load
// event, and from then on turns each Qt event into the window's event: keys, the two clicks and
// the timers' alarms. After each event it brings the view up to date with the control model,
// and closes once the window has been unloaded. It keeps no game state of its own.
class ZeltorWindow : public QWidget {
    Q_OBJECT

public:
    explicit ZeltorWindow(RandomSource random = RandomSource::fromEntropy());

    frmZeltor& form() { return form_; }
    const frmZeltor& form() const { return form_; }

    // The window's timers and the real clock that drives them, for tests and measurements.
    const TimerService& timers() const { return timers_; }
    const TimerDrive& drive() const { return drive_; }

    // Shows the control model's current state: the boxes' texts and the play field.
    void syncView();

protected:
    // The frame's close button: the window goes at once, and no rule runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildTabOrder();
    void afterEvent();
    void raiseKeyDown(std::int16_t keyCode, std::int16_t shift);
    void raiseKeyUp(std::int16_t keyCode, std::int16_t shift);

    TimerService timers_;
    RandomSource random_;
    frmZeltor form_;
    TimerDrive drive_;
    KeyPreview preview_;

    // In creation order, which is also the order on screen from back to front: the labels lie
    // behind the boxes they overlap by one row.
    QLabel lblHiscore_;
    QLabel lblScore_;
    QLabel lblShipleft_;
    PlayField picture1_;
    QLineEdit txtHiscore_;
    QLineEdit txtScore_;
    QLineEdit txtShipleft_;
    QPushButton cmdStart_;
    QPushButton cmdClose_;
};

} // namespace zeltor
