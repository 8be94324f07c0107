#include "qt/PlayFieldDamage.h"

#include "form/WindowDesign.h"
#include "form/ZeltorForm.h"
#include "qt/TwipsToPixels.h"

#include <cstddef>

namespace zeltor {

PlayFieldDamage::PlayFieldDamage(const ZeltorForm& form) : last_(snapshot(form)) {}

PlayFieldDamage::Snapshot PlayFieldDamage::snapshot(const ZeltorForm& form) {
    Snapshot shown;
    std::size_t next = 0;
    const auto add = [&](const Image& image) { shown[next++] = {pixelRect(image), image.Visible}; };
    add(form.imgShip);
    add(form.imgBeem);
    for (const Image& enemy : form.imgEnemy)
        add(enemy);
    add(form.imgEnemyBom);
    add(form.imgShipBom);
    shown[next] = {pixelRect(design::lblGameover.place), form.lblGameover.Visible};
    return shown;
}

const std::vector<QRect>& PlayFieldDamage::changes(const ZeltorForm& form) {
    const Snapshot now = snapshot(form);
    damaged_.clear();
    for (std::size_t i = 0; i < now.size(); ++i) {
        const Shown& before = last_[i];
        const Shown& after = now[i];
        if (before.visible == after.visible && (!after.visible || before.rect == after.rect))
            continue;
        if (before.visible) damaged_.push_back(before.rect);
        if (after.visible) damaged_.push_back(after.rect);
    }
    last_ = now;
    return damaged_;
}

} // namespace zeltor
