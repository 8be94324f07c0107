/*
 * Compares the field's layers with those of the previous call, index by index, and collects the
 * rectangles that differ.
 */
#include "qt/PlayFieldDamage.h"

#include <cstddef>

namespace zeltor {

PlayFieldDamage::PlayFieldDamage(const ZeltorForm& form) : last_(playFieldLayers(form)) {}

const std::vector<QRect>& PlayFieldDamage::changes(const ZeltorForm& form) {
    const PlayFieldLayers now = playFieldLayers(form);
    damaged_.clear();
    for (std::size_t i = 0; i < now.size(); ++i) {
        const PlayFieldLayer& before = last_[i];
        const PlayFieldLayer& after = now[i];
        // Equal visibility is enough when both are hidden; the place counts only for a layer that
        // stays shown.
        if (before.visible == after.visible && (!after.visible || before.place == after.place))
            continue;
        if (before.visible) damaged_.push_back(before.place);
        if (after.visible) damaged_.push_back(after.place);
    }
    last_ = now;
    return damaged_;
}

} // namespace zeltor
