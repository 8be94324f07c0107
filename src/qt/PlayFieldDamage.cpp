#include "qt/PlayFieldDamage.h"

#include <cstddef>

namespace zeltor {

PlayFieldDamage::PlayFieldDamage(const ZeltorForm& form) : last_(snapshot(form)) {}

PlayFieldDamage::Snapshot PlayFieldDamage::snapshot(const ZeltorForm& form) {
    const PlayFieldLayers layers = playFieldLayers(form);
    Snapshot shown;
    for (std::size_t i = 0; i < layers.size(); ++i)
        shown[i] = {layers[i].place, layers[i].visible};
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
