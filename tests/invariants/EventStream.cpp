#include "EventStream.h"

#include "platform/KeyCodes.h"
#include "script/FormCatalog.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace zeltor::invariants {

using script::Advance;
using script::Button;
using script::Click;
using script::Command;
using script::Fire;
using script::KeyDown;
using script::KeyUp;
using script::QueueDraws;

namespace {

// Most draws queued at once.
constexpr int kMostDraws = 8;

// About one CLOSE in this many random events: each window lives through many games.
constexpr int kCloseOdds = 15'000;
// About one stretch of skilled play in this many random events during a game.
constexpr int kSkilledPlayOdds = 4'000;

// The ship's places: 80 + 200 k twips across, 40 + 200 k down (its start, 2880 and 5040, in
// steps of 200 inside the bounds).
constexpr int kShipLeftLowest = 80;
constexpr int kShipLeftHighest = 5280;
constexpr int kShipTopHighest = 5240;
constexpr int kShipStep = 200;
constexpr int kBeemStep = 250;
constexpr int kHitWindow = 400;
// Far enough below the target that the shot enemy's hidden sprite, moved once more, misses the
// ship: the collision window is 350 twips, an enemy step 200.
constexpr int kSafeDistanceBelow = 550;

// Draws at the edges of the rules' decisions: 0 and the largest draw below 1, both sides of the
// arrival (1 in 20) and wander (1 in 10) odds and of the three random steps.
const std::vector<float> kEdgeDraws = {
    0.0f,        std::nextafter(1.0f, 0.0f),        0.05f,       std::nextafter(0.05f, 0.0f),
    0.1f,        std::nextafter(0.1f, 0.0f),        1.0f / 3.0f, std::nextafter(1.0f / 3.0f, 0.0f),
    2.0f / 3.0f, std::nextafter(2.0f / 3.0f, 0.0f), 0x1p-24f,
};

// The event of the window's timer `timer`.
Fire fire(Timer ZeltorForm::*timer) {
    return Fire{script::timerIndex(timer)};
}

} // namespace

bool EventStream::chance(int inOf) {
    return uniform(1, inOf) == 1;
}

int EventStream::uniform(int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random_);
}

std::int16_t EventStream::keyCode() {
    static constexpr std::int16_t kGameKeys[] = {vbKeyS,     vbKeyLeft, vbKeyUp,
                                                 vbKeyRight, vbKeyDown, vbKeySpace};
    static constexpr std::int16_t kNeighbours[] = {31, 33, 36, 41, 82, 84, 115, 0, -1};
    const int roll = uniform(1, 10);
    if (roll <= 6) return kGameKeys[uniform(0, 5)];
    if (roll == 7) return kNeighbours[uniform(0, 8)];
    return static_cast<std::int16_t>(uniform(std::numeric_limits<std::int16_t>::min(),
                                             std::numeric_limits<std::int16_t>::max()));
}

float EventStream::draw() {
    if (chance(2)) return kEdgeDraws[static_cast<std::size_t>(uniform(0, 10))];
    if (chance(3)) return static_cast<float>(uniform(0, 19)) * 0.05f * 0.05f; // brings enemies in
    return static_cast<float>(uniform(0, (1 << 24) - 1)) * 0x1p-24f;
}

Command EventStream::fireEnabledTimer(const frmZeltor& form) {
    // The two ticks are the bulk of the platform's events, four to one against each one-shot.
    struct Weighted {
        Timer ZeltorForm::*timer;
        int weight;
    };
    static constexpr Weighted kWeights[] = {
        {&ZeltorForm::tmrMoveShipAndBeem, 4},
        {&ZeltorForm::tmrMoveEnemy, 4},
        {&ZeltorForm::tmrWipeEnemyBom, 1},
        {&ZeltorForm::tmrCrushAndGameover, 1},
    };
    std::vector<Timer ZeltorForm::*> enabled;
    for (const Weighted& timer : kWeights)
        if ((form.*timer.timer).Enabled)
            enabled.insert(enabled.end(), static_cast<std::size_t>(timer.weight), timer.timer);
    if (enabled.empty()) return Advance{0};
    return fire(
        enabled[static_cast<std::size_t>(uniform(0, static_cast<int>(enabled.size()) - 1))]);
}

void EventStream::queueSteps(std::int16_t key, int ticks) {
    if (ticks == 0) return;
    pending_.push_back(KeyDown{key});
    for (int i = 0; i < ticks; ++i)
        pending_.push_back(fire(&ZeltorForm::tmrMoveShipAndBeem));
    pending_.push_back(KeyUp{key});
}

bool EventStream::queueAimedShot(const frmZeltor& form) {
    const FormVariables& v = form.variables();
    if (form.state() != GameState::Playing || v.BeemFlag) return false;
    std::vector<std::int16_t> targets;
    for (std::int16_t i = 0; i < kEnemySlots; ++i)
        if (v.EnemyFlag(i) && form.imgEnemy(i).Top + kSafeDistanceBelow <= kShipTopHighest)
            targets.push_back(i);
    if (targets.empty()) return false;
    const Image& enemy = form.imgEnemy(
        targets[static_cast<std::size_t>(uniform(0, static_cast<int>(targets.size()) - 1))]);

    // The ship's column nearest the enemy's Left, and a row safely below it.
    const int enemyLeft = static_cast<int>(enemy.Left);
    const int enemyTop = static_cast<int>(enemy.Top);
    int column =
        kShipLeftLowest + (enemyLeft - kShipLeftLowest + kShipStep / 2) / kShipStep * kShipStep;
    if (column < kShipLeftLowest) column = kShipLeftLowest;
    if (column > kShipLeftHighest) column = kShipLeftHighest;
    const int shipLeft = static_cast<int>(form.imgShip.Left);
    int shipTop = static_cast<int>(form.imgShip.Top);
    int rowsDown = 0;
    while (shipTop < enemyTop + kSafeDistanceBelow) {
        shipTop += kShipStep;
        ++rowsDown;
    }

    // Both steps to 0 first, whatever arrows the stream left held.
    pending_.push_back(KeyUp{vbKeyLeft});
    pending_.push_back(KeyUp{vbKeyUp});
    queueSteps(column > shipLeft ? vbKeyRight : vbKeyLeft, std::abs(column - shipLeft) / kShipStep);
    queueSteps(vbKeyDown, rowsDown);
    pending_.push_back(KeyDown{vbKeySpace});
    // The beam rises 250 per ship tick; the enemy tick hits it within 400 on each axis.
    for (int beemTop = shipTop; beemTop - enemyTop >= kHitWindow; beemTop -= kBeemStep)
        pending_.push_back(fire(&ZeltorForm::tmrMoveShipAndBeem));
    pending_.push_back(fire(&ZeltorForm::tmrMoveEnemy));
    return true;
}

void EventStream::queueSkilledPlay(const frmZeltor& form) {
    switch (form.state()) {
    case GameState::Stopped:
        skilledShotsLeft_ = 0;
        return;
    case GameState::Crashed:
        // The ship tick starts the crash countdown; its event ends the crash at once.
        pending_.push_back(form.tmrCrushAndGameover.Enabled
                               ? fire(&ZeltorForm::tmrCrushAndGameover)
                               : fire(&ZeltorForm::tmrMoveShipAndBeem));
        return;
    case GameState::Playing:
        if (queueAimedShot(form)) {
            --skilledShotsLeft_;
        } else {
            // No enemy to aim at: the draws of an enemy tick that brings one in.
            pending_.push_back(QueueDraws{{0.0f, draw(), draw()}});
            pending_.push_back(fire(&ZeltorForm::tmrMoveEnemy));
        }
        return;
    }
}

void EventStream::queueChaos(const frmZeltor& form) {
    if (chance(kCloseOdds)) {
        pending_.push_back(Click{Button::Close});
        return;
    }
    if (form.state() == GameState::Playing && chance(kSkilledPlayOdds))
        skilledShotsLeft_ = uniform(50, 400);
    const int roll = uniform(0, 999);
    if (roll < 200) {
        const KeyDown key{keyCode()};
        // A held key repeats: a burst of identical key-downs.
        const int repeats = chance(5) ? uniform(2, 30) : 1;
        for (int i = 0; i < repeats; ++i)
            pending_.push_back(key);
    } else if (roll < 340) {
        pending_.push_back(KeyUp{keyCode()});
    } else if (roll < 350) {
        pending_.push_back(Click{Button::Start});
    } else if (roll < 640) {
        pending_.push_back(fireEnabledTimer(form));
    } else if (roll < 790) {
        const int scale = uniform(1, 20);
        const int longest = scale <= 10 ? 20 : scale <= 17 ? 200 : 3500;
        pending_.push_back(Advance{uniform(0, longest) * TimerService::kMicrosPerMs});
    } else if (roll < 890) {
        QueueDraws queue;
        const int count = uniform(1, kMostDraws);
        for (int i = 0; i < count; ++i)
            queue.draws.push_back(draw());
        pending_.push_back(std::move(queue));
    } else if (!queueAimedShot(form)) {
        pending_.push_back(fire(&ZeltorForm::tmrMoveShipAndBeem));
    }
}

Command EventStream::next(const frmZeltor& form) {
    if (pending_.empty() && skilledShotsLeft_ > 0) queueSkilledPlay(form);
    if (pending_.empty()) queueChaos(form);
    Command event = std::move(pending_.front());
    pending_.pop_front();
    return event;
}

} // namespace zeltor::invariants
