#pragma once

#include <Qt>

#include <cstdint>
#include <optional>

namespace zeltor {

// Turns Qt's keys into the Windows virtual-key codes that the window's key events carry, and
// Qt's modifiers into the events' Shift argument.
class VirtualKeyMap {
public:
    // Letters and digits are their upper-case ASCII codes; keys without an obvious code give
    // nothing.
    static std::optional<std::int16_t> virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

    // 1 for Shift, 2 for Ctrl, 4 for Alt, added together.
    static std::int16_t shiftState(Qt::KeyboardModifiers modifiers);
};

} // namespace zeltor
