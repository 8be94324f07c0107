// The two one-shot timers: the enemy explosion's wipe, and the end of a crash. Each disables
// itself first, so it fires once per enabling.
#include "game/frmZeltor.h"

#include "platform/Int16.h"

namespace zeltor {

void frmZeltor::tmrWipeEnemyBom_Timer() {
    tmrWipeEnemyBom.Enabled = false;
    imgEnemyBom.Visible = false;
}

void frmZeltor::tmrCrushAndGameover_Timer() {
    tmrCrushAndGameover.Enabled = false;
    const auto shipsLeft = checkedSub16(Shipleft, 1);
    CrushFlag = false;
    Shipleft = shipsLeft.value_or(Shipleft);
    txtShipleft.Text = toDecimalText(Shipleft);
    if (Shipleft == 0) {
        lblGameover.Visible = true;
        GameoverFlag = true;
        // Against the high score as it stood when the game began; InitGame reads it back.
        if (Score > Hiscore) txtHiscore.Text = toDecimalText(Score);
    }
    InitShipAndEnemy();
}

} // namespace zeltor
