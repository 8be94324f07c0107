#pragma once

#include "form/ZeltorForm.h"
#include "game/FormVariables.h"
#include "game/GameState.h"

#include <cstdint>

namespace zeltor {

// The main window's code: the form variables, the two reset procedures and every event handler.
// The handlers talk to each other only through the form variables and the controls' properties,
// and keep nothing of their own between two events.
class frmZeltor final : public ZeltorForm, private FormVariables {
public:
    frmZeltor(TimerService& timers, RandomSource& random) : ZeltorForm(timers, random) {}

    // Lifecycle.
    void Form_Load() override;
    void cmdStart_Click() override;
    void cmdClose_Click() override;

    // Keyboard control.
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override;
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override;

    // The four timers.
    void tmrMoveShipAndBeem_Timer() override;
    void tmrMoveEnemy_Timer() override;
    void tmrWipeEnemyBom_Timer() override;
    void tmrCrushAndGameover_Timer() override;

    GameState state() const;

    // The form variables, for the tools that set up and inspect a game: tests, the scenario runner.
    FormVariables& variables() { return *this; }
    const FormVariables& variables() const { return *this; }

private:
    void InitGame();
    void InitShipAndEnemy();
};

} // namespace zeltor
