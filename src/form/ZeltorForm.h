#pragma once

#include "form/EnemySlots.h"
#include "form/WindowDesign.h"
#include "platform/Controls.h"
#include "platform/RandomSource.h"
#include "platform/Timer.h"
#include "platform/TimerService.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zeltor {

// The main window as the platform creates it from its stored description: every control with
// its initial settings, and the events the platform raises on it. The game's window class
// derives from it and handles the events; the platform paints the controls.
class ZeltorForm {
public:
    ZeltorForm(TimerService& timers, RandomSource& random);
    virtual ~ZeltorForm() = default;
    ZeltorForm(const ZeltorForm&) = delete;
    ZeltorForm& operator=(const ZeltorForm&) = delete;

    // Events, raised by the platform one at a time, each to its end.
    virtual void Form_Load() = 0;
    virtual void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) = 0;
    virtual void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) = 0;
    virtual void cmdStart_Click() = 0;
    virtual void cmdClose_Click() = 0;
    virtual void tmrMoveShipAndBeem_Timer() = 0;
    virtual void tmrMoveEnemy_Timer() = 0;
    virtual void tmrWipeEnemyBom_Timer() = 0;
    virtual void tmrCrushAndGameover_Timer() = 0;

    // Unloading stops every timer; the platform then closes the window and ends the program.
    void unload();
    bool unloaded() const { return unloaded_; }

    // The next draw of the uniform random source, in [0, 1).
    float rnd() { return random_.next(); }

    // The image that shows the play field's layer `layer` of the stored stacking order
    // (design::kPlayFieldLayers); none for the notice, `lblGameover`.
    const Image* layerImage(std::size_t layer) const { return layerImages_[layer]; }
    // The image of that name, as in "imgEnemy(2)"; none for another name.
    const Image* imageNamed(std::string_view name) const;
    // The text box of that name; none for another name.
    const TextBox* textBoxNamed(std::string_view name) const;

    // Inside the play field.
    Image imgShip;
    Image imgBeem;
    EnemySlots<Image> imgEnemy;
    Image imgEnemyBom;
    Image imgShipBom;
    Label lblGameover;

    // The score column.
    Label lblHiscore;
    TextBox txtHiscore;
    Label lblScore;
    TextBox txtScore;
    Label lblShipleft;
    TextBox txtShipleft;
    CommandButton cmdStart;
    CommandButton cmdClose;

    // Declared in the order their events run when due at the same instant.
    Timer tmrMoveShipAndBeem;
    Timer tmrMoveEnemy;
    Timer tmrWipeEnemyBom;
    Timer tmrCrushAndGameover;

private:
    RandomSource& random_;
    std::array<const Image*, design::kPlayFieldLayers.size()> layerImages_{};
    bool unloaded_ = false;
};

} // namespace zeltor
