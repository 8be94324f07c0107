#pragma once

#include "game/Game.h"

namespace zeltor::test {

// The control model as Load leaves it, with no clock driving its timers: a test moves, shows
// and hides the sprites by hand and nothing else changes them.
struct PaintedForm {
    PaintedForm() { form.imgShip.Visible = false; }

    Game game{RandomSource(7)};
    frmZeltor& form = game.form;
};

} // namespace zeltor::test
