#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one key table of both front ends: which key becomes which Windows virtual-key code, the
// code the window's key events carry. A key reads as the layout's letter first: a key whose
// symbol is a Latin letter or digit is that letter's upper-case ASCII code wherever it lies (the
// key labelled S on a Dvorak layout is S). A key with another symbol (a Cyrillic letter, or "&"
// on a French digit key) goes by its place on the keyboard instead: the key in the place of S
// on a US layout is S. Named keys (arrows, Space, Tab...) and the number pad go by the key.
namespace zeltor::keys {

struct NamedKey {
    std::int16_t code;
    // The key's names on the desktop, as Qt's portable key text spells them, blank-separated.
    const char* desktop;
    // Its places in the page, as KeyboardEvent.code names them, blank-separated.
    const char* page;
};

inline constexpr std::array<NamedKey, 22> kNamedKeys{{
    {0x08, "Backspace", "Backspace"},
    {0x09, "Tab Backtab", "Tab"},
    {0x0D, "Return Enter", "Enter NumpadEnter"},
    {0x10, "Shift", "ShiftLeft ShiftRight"},
    {0x11, "Control", "ControlLeft ControlRight"},
    {0x12, "Alt", "AltLeft AltRight"},
    {0x13, "Pause", "Pause"},
    {0x14, "CapsLock", "CapsLock"},
    {0x1B, "Esc", "Escape"},
    {0x20, "Space", "Space"},
    {0x21, "PgUp", "PageUp"},
    {0x22, "PgDown", "PageDown"},
    {0x23, "End", "End"},
    {0x24, "Home", "Home"},
    {0x25, "Left", "ArrowLeft"},
    {0x26, "Up", "ArrowUp"},
    {0x27, "Right", "ArrowRight"},
    {0x28, "Down", "ArrowDown"},
    {0x2C, "Print", "PrintScreen"},
    {0x2D, "Ins", "Insert"},
    {0x2E, "Del", "Delete"},
    {0x90, "NumLock", "NumLock"},
}};

// The number pad's digits 0 to 9, and the function keys F1 to F24, each a run of codes.
inline constexpr std::int16_t kNumpad0 = 0x60;
inline constexpr std::int16_t kF1 = 0x70;
inline constexpr int kFunctionKeys = 24;

// The letter and digit keys row by row as they lie on a US keyboard, the digit row first, each
// with the XKB key code (of X11 and Wayland: the Linux input code plus 8) of its first key.
struct KeyRow {
    std::uint32_t firstScanCode;
    std::string_view codes;
};
inline constexpr std::array<KeyRow, 4> kKeyRows{{
    {10, "1234567890"},
    {24, "QWERTYUIOP"},
    {38, "ASDFGHJKL"},
    {52, "ZXCVBNM"},
}};

// A symbol that is a Latin letter or digit: its upper-case ASCII code.
std::optional<std::int16_t> byLetter(char32_t symbol);

// The letter or digit key at XKB key code `scanCode` (0 when unknown).
std::optional<std::int16_t> byScanCode(std::uint32_t scanCode);

// The page's places, each KeyboardEvent.code with its virtual key: the letter and digit keys
// ("KeyS", "Digit1"), the number pad's digits ("Numpad5"), the function keys ("F12") and the
// named keys.
std::vector<std::pair<std::string, std::int16_t>> pagePlaces();

// The symbols that read as a letter or digit, each with its code: "a", "A" and "1".
std::vector<std::pair<std::string, std::int16_t>> pageLetters();

} // namespace zeltor::keys
