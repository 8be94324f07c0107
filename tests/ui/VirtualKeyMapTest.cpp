#include "qt/VirtualKeyMap.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <optional>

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

// The Shift argument adds 1 for Shift, 2 for Ctrl and 4 for Alt; other modifiers add nothing.
TEST(UiVirtualKeyMap, ModifiersBecomeTheShiftArgument) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        std::int16_t shift;
    } cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, 1},
        {Qt::ControlModifier, 2},
        {Qt::AltModifier, 4},
        {Qt::ShiftModifier | Qt::AltModifier, 5},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7},
        {Qt::KeypadModifier | Qt::MetaModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers.toInt());
        EXPECT_EQ(VirtualKeyMap::shiftState(c.modifiers), c.shift);
    }
}

} // namespace
} // namespace zeltor
