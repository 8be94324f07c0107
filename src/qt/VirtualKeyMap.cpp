#include "qt/VirtualKeyMap.h"

#include "platform/KeyCodes.h"

#include <array>
#include <string_view>
#include <utility>

namespace zeltor {

namespace {

constexpr std::int16_t kNumpad0 = 0x60;
constexpr std::int16_t kF1 = 0x70;

constexpr std::array<std::pair<int, std::int16_t>, 24> kNamedKeys{{
    {Qt::Key_Backspace, 0x08},   {Qt::Key_Tab, 0x09},       {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},      {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},     {Qt::Key_Alt, 0x12},       {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},        {Qt::Key_Left, vbKeyLeft}, {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight}, {Qt::Key_Down, vbKeyDown}, {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},      {Qt::Key_Delete, 0x2E},    {Qt::Key_NumLock, 0x90},
}};

// The letter and digit keys by their XKB key codes, which are the Linux input codes plus 8, row
// by row as they lie on the keyboard: the digit row, then the three letter rows.
struct KeyRow {
    std::uint32_t firstScanCode;
    const char* codes;
};
constexpr KeyRow kKeyRows[] = {
    {10, "1234567890"},
    {24, "QWERTYUIOP"},
    {38, "ASDFGHJKL"},
    {52, "ZXCVBNM"},
};

std::optional<std::int16_t> byPlace(std::uint32_t scanCode) {
    for (const KeyRow& row : kKeyRows) {
        const std::string_view codes(row.codes);
        if (scanCode >= row.firstScanCode && scanCode < row.firstScanCode + codes.size())
            return static_cast<std::int16_t>(codes[scanCode - row.firstScanCode]);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int16_t> VirtualKeyMap::virtualKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                                      std::uint32_t nativeScanCode) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const auto digit = static_cast<std::int16_t>(qtKey - Qt::Key_0);
        if (modifiers & Qt::KeypadModifier) return static_cast<std::int16_t>(kNumpad0 + digit);
        return static_cast<std::int16_t>(qtKey);
    }
    // Qt names a letter key by its upper-case code, whatever Shift or Caps Lock do to the text.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::int16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::int16_t>(kF1 + (qtKey - Qt::Key_F1));
    for (const auto& [key, code] : kNamedKeys)
        if (key == qtKey) return code;
    if (modifiers & Qt::KeypadModifier) return std::nullopt;
    return byPlace(nativeScanCode);
}

} // namespace zeltor
