#include "qt/VirtualKeyMap.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zeltor {
namespace {

// Qt's keys become the Windows virtual-key codes that the rules compare.
TEST(UiVirtualKeyMap, QtKeysBecomeVirtualKeyCodes) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<std::int16_t> code;
    } cases[] = {
        {Qt::Key_S, Qt::NoModifier, vbKeyS},
        {Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier, vbKeyS},
        {Qt::Key_Left, Qt::NoModifier, vbKeyLeft},
        {Qt::Key_Up, Qt::NoModifier, vbKeyUp},
        {Qt::Key_Right, Qt::NoModifier, vbKeyRight},
        {Qt::Key_Down, Qt::KeypadModifier, vbKeyDown},
        {Qt::Key_Space, Qt::NoModifier, vbKeySpace},
        {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_Z, Qt::NoModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},
        {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_5, Qt::KeypadModifier, 0x65}, // the number pad's own code
        {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Exclam, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Eacute, Qt::NoModifier, std::nullopt},
        {Qt::Key_unknown, Qt::NoModifier, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(VirtualKeyMap::virtualKey(c.key, c.modifiers), c.code);
    }
}

// A letter or digit key whose symbol is no Latin letter or digit goes by its place on the
// keyboard, its XKB key code; a Latin symbol goes by the symbol wherever its key lies.
TEST(UiVirtualKeyMap, KeysWithoutALatinSymbolGoByTheirPlace) {
    constexpr int kCyrillicYeru = 0x042B; // on the S key of a Russian layout
    constexpr int kCyrillicEf = 0x0424;   // on the A key
    constexpr int kCyrillicZhe = 0x0416;  // on the semicolon key, no letter key of its own
    constexpr int kGreekSigma = 0x03A3;   // on the S key of a Greek layout
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t scanCode;
        std::optional<std::int16_t> code;
    } cases[] = {
        {kCyrillicYeru, Qt::NoModifier, 39, vbKeyS},
        {kCyrillicYeru, Qt::ShiftModifier, 39, vbKeyS},
        {kGreekSigma, Qt::NoModifier, 39, vbKeyS},
        {kCyrillicEf, Qt::NoModifier, 38, 65},
        {0x0419, Qt::NoModifier, 24, 81},            // Й on Q, the first letter key
        {0x042C, Qt::NoModifier, 58, 77},            // Ь on M, the last
        {0x0416, Qt::NoModifier, 46, 76},            // L
        {Qt::Key_Ampersand, Qt::NoModifier, 10, 49}, // the 1 key of a French layout
        {Qt::Key_Eacute, Qt::NoModifier, 11, 50},    // and its 2 key
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, 49}, // Shift+1 of a US layout
        {Qt::Key_O, Qt::NoModifier, 39, 79},         // Dvorak's O on the S key stays O
        {Qt::Key_S, Qt::NoModifier, 47, vbKeyS},
        {Qt::Key_Left, Qt::NoModifier, 113, vbKeyLeft},
        {Qt::Key_Space, Qt::NoModifier, 65, vbKeySpace},
        {kCyrillicZhe, Qt::NoModifier, 47, std::nullopt},
        {kCyrillicYeru, Qt::NoModifier, 0, std::nullopt},  // no scan code known
        {kCyrillicYeru, Qt::NoModifier, 37, std::nullopt}, // next to the rows
        {kCyrillicYeru, Qt::NoModifier, 59, std::nullopt},
        {Qt::Key_Exclam, Qt::KeypadModifier, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " on key " + std::to_string(c.scanCode));
        EXPECT_EQ(VirtualKeyMap::virtualKey(c.key, c.modifiers, c.scanCode), c.code);
    }
}

} // namespace
} // namespace zeltor
