// A new game, the field reset, START and CLOSE.
#include "game/frmZeltor.h"

#include "game/FieldGeometry.h"
#include "platform/Int16.h"

namespace zeltor {

namespace {
constexpr std::int16_t kShipsPerGame = 3;
constexpr std::uint16_t kStartPace = 30;
} // namespace

void frmZeltor::Form_Load() {
    InitGame();
    InitShipAndEnemy();
    GameoverFlag = true;
}

void frmZeltor::InitGame() {
    Score = 0;
    Shipleft = kShipsPerGame;
    // The box only ever holds a score the rules wrote; anything else counts as no high score.
    Hiscore = parseInt16(txtHiscore.Text).value_or(0);
    txtScore.Text = toDecimalText(Score);
    txtShipleft.Text = toDecimalText(Shipleft);
    lblGameover.Visible = false;
    tmrCrushAndGameover.Enabled = false;
    tmrMoveEnemy.Interval = kStartPace;
}

void frmZeltor::InitShipAndEnemy() {
    ShipDX = 0;
    ShipDY = 0;
    imgShip.Left = kShipStartLeft;
    imgShip.Top = kShipStartTop;
    BeemFlag = false;
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        EnemyFlag(i) = false;
        imgEnemy(i).Visible = false;
    }
    imgBeem.Visible = false;
    imgShipBom.Visible = false;
    imgEnemyBom.Visible = false;
}

void frmZeltor::cmdStart_Click() {
    if (!GameoverFlag) return; // a game under way, crashed or not, is not restarted
    InitGame();
    InitShipAndEnemy();
    GameoverFlag = false;
    // The ticks that went idle while no game ran come back on their rhythm.
    tmrMoveShipAndBeem.wake();
    tmrMoveEnemy.wake();
}

void frmZeltor::cmdClose_Click() {
    unload();
}

GameState frmZeltor::state() const {
    if (GameoverFlag) return GameState::Stopped;
    return CrushFlag ? GameState::Crashed : GameState::Playing;
}

} // namespace zeltor
