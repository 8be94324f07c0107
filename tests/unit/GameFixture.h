#pragma once

#include "game/Game.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace zeltor::test {

using Micros = TimerService::Micros;
inline constexpr Micros kMs = 1000;

// The window as the platform hands it over: created, loaded, stopped. The helpers put the game
// into a state by writing form variables and sprites directly, script the random source and
// drive the clock, so each test shows only the situation it is about.
class GameFixture : public ::testing::Test {
protected:
    FormVariables& vars() { return form.variables(); }

    // A running game on a fresh field, as START leaves it.
    void startGame() { form.cmdStart_Click(); }

    // A running game whose ship has just been hit: the crash ticks have not begun yet.
    void startCrashedGame() {
        startGame();
        vars().CrushFlag = true;
    }

    void placeShip(float left, float top) {
        form.imgShip.Left = left;
        form.imgShip.Top = top;
    }

    // A live enemy in the slot with the given steps.
    void placeEnemy(std::int16_t slot, float left, float top, std::int16_t dx = 0,
                    std::int16_t dy = 0) {
        vars().EnemyFlag(slot) = true;
        form.imgEnemy(slot).Visible = true;
        form.imgEnemy(slot).Left = left;
        form.imgEnemy(slot).Top = top;
        vars().EnemyDX(slot) = dx;
        vars().EnemyDY(slot) = dy;
    }

    // A beam in flight at the given place.
    void placeBeem(float left, float top) {
        vars().BeemFlag = true;
        form.imgBeem.Visible = true;
        form.imgBeem.Left = left;
        form.imgBeem.Top = top;
    }

    void script(std::initializer_list<float> draws) {
        for (float draw : draws)
            random.enqueue(draw);
    }

    // Draws that neither wander nor bring an enemy in, enough for any number of quiet ticks.
    void scriptQuietDraws(int count) {
        for (int i = 0; i < count; ++i)
            random.enqueue(0.5f);
    }

    void keyDown(std::int16_t code, std::int16_t shift = 0) { form.Form_KeyDown(code, shift); }
    void keyUp(std::int16_t code, std::int16_t shift = 0) { form.Form_KeyUp(code, shift); }

    void shipTicks(int count) {
        for (int i = 0; i < count; ++i)
            form.tmrMoveShipAndBeem_Timer();
    }

    // Only the one-shot timers stay on the clock, so a test can call the ticks itself at the
    // instants it chooses while the clock decides when the one-shots fire.
    void quietPeriodicTicks() {
        form.tmrMoveShipAndBeem.Enabled = false;
        form.tmrMoveEnemy.Enabled = false;
    }

    void advanceBy(Micros span) { timers.advanceTo(timers.now() + span); }

    Game game;
    TimerService& timers = game.timers;
    RandomSource& random = game.random;
    frmZeltor& form = game.form;
};

} // namespace zeltor::test
