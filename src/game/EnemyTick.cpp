// The enemy tick: the pace, the beam's hits, the enemies' wandering and moves, the collision
// with the ship, and new arrivals. It is the only user of the random source, and the order of
// its draws fixes the whole game: per live slot a wander draw (two step draws after one that
// wanders), then one arrival draw, then a position and a step draw when an enemy comes in.
#include "game/frmZeltor.h"

#include "game/FieldGeometry.h"
#include "platform/Int16.h"

#include <cmath>

namespace zeltor {

namespace {

struct Pace {
    std::int16_t above;       // strictly above this score...
    std::uint16_t intervalMs; // ...the enemies tick this often
};
// No timer comes more than 64 times a second, so 10 and 5 ms both tick every 15.625 ms: the
// player sees the enemies quicken past 500 and 3000 points (about 33, 50, then 64 moves a
// second), and nothing past 5000.
constexpr Pace kPaces[] = {{500, 20}, {3000, 10}, {5000, 5}};

constexpr std::int16_t kPointsPerHit = 100;
constexpr double kWanderOdds = 10;  // 1 in 10 per live slot and tick
constexpr double kArrivalOdds = 20; // 1 in 20 per tick

// floor(r * k), the product formed in double precision, where it is exact.
int wholePart(float r, double k) {
    // The product is never negative, so truncation is the floor, and much cheaper.
    return static_cast<int>(static_cast<double>(r) * k);
}

// A chance of 1 in `odds`: floor(r * odds) = 0, that is r below 1 / odds. Compared in double
// precision the quotient is off by less than 1e-17, and no single-precision draw lies that close
// to 1/10 or 1/20, so the test is exact for every draw.
bool onceIn(double odds, float r) {
    return static_cast<double>(r) < 1 / odds;
}

// -200, 0 or 200.
std::int16_t randomStep(float r) {
    return static_cast<std::int16_t>((wholePart(r, 3) - 1) * kEnemyStep);
}

} // namespace

void frmZeltor::tmrMoveEnemy_Timer() {
    if (GameoverFlag) {
        // No game: no draw, no move, nothing to change before START wakes the tick.
        tmrMoveEnemy.idleUntilWoken();
        return;
    }

    // Written on every tick, from the score at the start of the tick; the last match stands.
    for (const Pace& pace : kPaces)
        if (Score > pace.above) tmrMoveEnemy.Interval = pace.intervalMs;

    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        if (!EnemyFlag(i)) continue;
        Image& enemy = imgEnemy(i);

        if (BeemFlag) {
            const float dT = std::fabs(imgBeem.Top - enemy.Top);
            const float dL = std::fabs((imgBeem.Left - enemy.Left) - kBeemOffsetLeft);
            if (dT < kHitWindow && dL < kHitWindow) {
                enemy.Visible = false;
                EnemyFlag(i) = false;
                imgBeem.Visible = false;
                BeemFlag = false; // one beam destroys one enemy, the lowest slot it hits
                // A 16-bit score cannot pass 32767: at the limit the enemy still dies, unpaid.
                Score = checkedAdd16(Score, kPointsPerHit).value_or(Score);
                txtScore.Text = toDecimalText(Score);
                imgEnemyBom.Left = enemy.Left;
                imgEnemyBom.Top = enemy.Top;
                imgEnemyBom.Visible = true;
                tmrWipeEnemyBom.Enabled = true;
            }
        }

        // A slot shot this tick goes on: it still wanders, moves and may touch the ship.
        std::int16_t& dx = EnemyDX(i);
        std::int16_t& dy = EnemyDY(i);
        if (onceIn(kWanderOdds, rnd())) {
            dx = randomStep(rnd());
            dy = randomStep(rnd());
        }

        const float left = static_cast<float>(dx) + enemy.Left;
        if (0 < left && left < kEnemyLeftLimit) enemy.Left = left;
        const float top = static_cast<float>(dy) + enemy.Top;
        if (0 < top && top < kEnemyTopLimit) enemy.Top = top;

        if (std::fabs(imgShip.Top - enemy.Top) < kCrushWindow &&
            std::fabs(imgShip.Left - enemy.Left) < kCrushWindow)
            CrushFlag = true;
    }

    if (!onceIn(kArrivalOdds, rnd())) return;
    std::int16_t k = 0;
    while (k < kEnemySlots && EnemyFlag(k))
        ++k;
    if (k == kEnemySlots) return;

    Image& arrival = imgEnemy(k);
    arrival.Top = 0;
    arrival.Left = static_cast<float>(wholePart(rnd(), static_cast<double>(kEnemyLeftLimit)));
    arrival.Visible = true;
    EnemyFlag(k) = true;
    EnemyDX(k) = randomStep(rnd());
    EnemyDY(k) = kEnemyStep;
}

} // namespace zeltor
