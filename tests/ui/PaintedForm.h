#pragma once

#include "game/frmZeltor.h"
#include "platform/RandomSource.h"
#include "platform/TimerService.h"

namespace zeltor::test {

// The control model as Load leaves it, with no clock driving its timers: a test moves, shows
// and hides the sprites by hand and nothing else changes them.
struct PaintedForm {
    PaintedForm() {
        form.Form_Load();
        form.imgShip.Visible = false;
    }

    TimerService timers;
    RandomSource random{7};
    frmZeltor form{timers, random};
};

} // namespace zeltor::test
