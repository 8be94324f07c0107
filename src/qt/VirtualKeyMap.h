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
    // nothing. A letter or digit key whose symbol on the layout in use is no Latin letter or
    // digit (a Cyrillic or Greek letter, or "&" on a French digit key) takes its code from its
    // place on the keyboard instead, as given by `nativeScanCode`, the XKB key code of X11 and
    // Wayland (0 when unknown): the S key is S on every layout.
    static std::optional<std::int16_t> virtualKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                                  std::uint32_t nativeScanCode = 0);
};

} // namespace zeltor
