/*
 * Dispatches a command by its variant alternative, with one lambda for each, so an alternative
 * added to Command without a lambda here does not compile. Input events and timer events call the
 * form's handlers directly, while time steps go to game.timers and draws and seeds to game.random.
 * Advance and Stall carry a distance, not a time, so now() is added to make the target instant.
 */
#include "script/Apply.h"

#include "platform/Overloaded.h"
#include "script/FormCatalog.h"
#include "script/StateCheck.h"
#include "script/StateDump.h"

namespace zeltor::script {

void apply(Game& game, const Command& command) {
    frmZeltor& form = game.form;
    std::visit(
        Overloaded{
            [&](const KeyDown& key) { form.Form_KeyDown(key.code, 0); },
            [&](const KeyUp& key) { form.Form_KeyUp(key.code, 0); },
            [&](const Click& click) {
                if (click.button == Button::Start)
                    form.cmdStart_Click();
                else
                    form.cmdClose_Click();
            },
            [&](const Unload&) { form.unload(); },
            [&](const Fire& fire) { (form.*kTimers.at(fire.timer).onTimer)(); },
            [&](const Advance& step) { game.timers.advanceTo(game.timers.now() + step.micros); },
            [&](const Stall& stall) { game.timers.serveDue(game.timers.now() + stall.micros); },
            [&](const QueueDraws& queue) {
                for (const float draw : queue.draws)
                    game.random.enqueue(draw);
            },
            [&](const SeedGenerator& seed) { game.random.seed(seed.seed); },
            // A write behind the rules' back may give any handler work again.
            [&](const Assign& assign) {
                assign.write(form);
                game.timers.wakeAll();
            },
            [](const Dump&) {},
            [&](const Check& check) {
                // Only digests are compared, so the exception can say that the states differ but
                // not where.
                if (stateCheck(dumpState(form, game.timers, game.random)) != check.digest)
                    throw StateMismatch{};
            },
        },
        command);
}

} // namespace zeltor::script
