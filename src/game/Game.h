#pragma once

#include "game/frmZeltor.h"
#include "platform/RandomSource.h"
#include "platform/TimerService.h"

#include <utility>

namespace zeltor {

// The one place that puts a game together: the timer service, the random source and frmZeltor,
// created in that order (the window registers its timers with the service and draws on the
// source, so both must outlive it), then the window's Load event. The window on screen, the
// scenario runner, the tests and the benchmarks all start from a Game; its owner drives the
// clock.
class Game {
public:
    explicit Game(RandomSource source = RandomSource()) : random(std::move(source)) {
        form.Form_Load();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    TimerService timers;
    RandomSource random;
    frmZeltor form{timers, random};
};

} // namespace zeltor
