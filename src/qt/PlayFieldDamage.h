#pragma once

#include "qt/PlayFieldLayers.h"

#include <QRect>

#include <vector>

namespace zeltor {

class ZeltorForm;

// Tells which parts of the play field's inner area must be repainted: it remembers where each
// sprite and "GAME OVER" stood and whether it was shown, and on each call gives the old and new
// rectangles of what has moved, appeared or vanished since. A hidden sprite that moves, or a
// sprite written back to its own place, changes nothing on screen and gives nothing.
class PlayFieldDamage {
public:
    explicit PlayFieldDamage(const ZeltorForm& form);

    // Valid until the next call; the list is kept, so a tick allocates nothing.
    const std::vector<QRect>& changes(const ZeltorForm& form);

private:
    // What showed after the last call.
    PlayFieldLayers last_;
    std::vector<QRect> damaged_;
};

} // namespace zeltor
