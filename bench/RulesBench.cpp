// The cost of the game's ticks, and of an hour of play through the scenario runner's engine.
#include "game/Game.h"
#include "platform/KeyCodes.h"
#include "script/Apply.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace zeltor {
namespace {

// A game under way on a window of its own, its timers off the clock: the benchmark calls the
// handlers itself.
struct RunningGame {
    RunningGame() { form.cmdStart_Click(); }

    void keyDown(std::int16_t code) { form.Form_KeyDown(code, 0); }

    Game game{RandomSource(1)};
    frmZeltor& form = game.form;
};

// One ship tick of a game in full swing: the ship crossing the field and a beam in flight. The
// ship turns and fires again every 20 ticks, so the beam rarely reaches the top.
void BM_ShipTick(benchmark::State& state) {
    RunningGame game;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        if (ticks % 20 == 0) {
            game.keyDown((ticks / 20) % 2 == 0 ? vbKeyRight : vbKeyLeft);
            game.keyDown(vbKeySpace);
        }
        game.form.tmrMoveShipAndBeem_Timer();
        ++ticks;
    }
    benchmark::DoNotOptimize(game.form.imgShip.Left);
    state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_ShipTick);

// One enemy tick with all five slots live, above 5000 points so that the pace is written three
// times a tick: five hit tests skipped for want of a beam, five wander draws, five moves and
// collision tests, and the arrival draw.
void BM_EnemyTickFiveEnemies(benchmark::State& state) {
    RunningGame game;
    FormVariables& v = game.form.variables();
    v.Score = 5100;
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        v.EnemyFlag(i) = true;
        game.form.imgEnemy(i).Visible = true;
        game.form.imgEnemy(i).Left = static_cast<float>(400 + 1000 * i);
        game.form.imgEnemy(i).Top = static_cast<float>(200 * i);
        v.EnemyDX(i) = 200;
        v.EnemyDY(i) = 200;
    }
    for (auto _ : state)
        game.form.tmrMoveEnemy_Timer();
    benchmark::DoNotOptimize(game.form.imgEnemy(0).Left);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnemyTickFiveEnemies);

// An hour of play on the virtual clock, through the scenario runner's engine as a script plays
// it: every 100 ms START (which restarts a lost game), the space bar, and once a second a turn
// of the ship; in between, every timer event of the hour.
void BM_HourOfPlay(benchmark::State& state) {
    const script::Command start = script::Click{script::Button::Start};
    const script::Command fire = script::KeyDown{vbKeySpace};
    const script::Command left = script::KeyDown{vbKeyLeft};
    const script::Command right = script::KeyDown{vbKeyRight};
    const script::Command wait = script::Advance{100 * TimerService::kMicrosPerMs};
    std::uint64_t events = 0;
    for (auto _ : state) {
        Game game;
        for (int step = 0; step < 36'000; ++step) {
            script::apply(game, start);
            script::apply(game, fire);
            if (step % 10 == 0) script::apply(game, step % 20 == 0 ? left : right);
            script::apply(game, wait);
        }
        const frmZeltor& form = game.form;
        events = form.tmrMoveShipAndBeem.raised().count + form.tmrMoveEnemy.raised().count +
                 form.tmrWipeEnemyBom.raised().count + form.tmrCrushAndGameover.raised().count;
        benchmark::DoNotOptimize(events);
    }
    state.counters["timer_events"] = static_cast<double>(events);
}
BENCHMARK(BM_HourOfPlay)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zeltor
