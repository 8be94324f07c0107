#pragma once

#include <array>
#include <cstdint>

namespace zeltor {

// Where a gamepad reports the two buttons the game reads, as Linux input event codes. A pad the
// kernel drives with its standard gamepad layout names its bottom face button BTN_SOUTH and its
// Start BTN_START; many cheap USB pads are plain HID joysticks whose buttons come out numbered
// from BTN_TRIGGER on, in an order of the maker's choosing: those are listed here by their
// USB vendor and product. Every pad steers with its d-pad (as buttons or as the first hat) and
// its left stick (the first two axes), which no pad puts elsewhere.
struct PadLayout {
    std::uint16_t vendor;
    std::uint16_t product;
    // Fires (the space bar) and starts a game (S).
    std::uint16_t fire;
    std::uint16_t start;
};

namespace pad {

// Linux input event codes (linux/input-event-codes.h), as the reader compares them.
inline constexpr std::uint16_t kEvSyn = 0x00;
inline constexpr std::uint16_t kEvKey = 0x01;
inline constexpr std::uint16_t kEvAbs = 0x03;
inline constexpr std::uint16_t kSynReport = 0;
inline constexpr std::uint16_t kSynDropped = 3;
inline constexpr std::uint16_t kAbsX = 0x00;
inline constexpr std::uint16_t kAbsY = 0x01;
inline constexpr std::uint16_t kAbsHat0X = 0x10;
inline constexpr std::uint16_t kAbsHat0Y = 0x11;
inline constexpr std::uint16_t kBtnTrigger = 0x120; // a HID joystick's first button
inline constexpr std::uint16_t kBtnThumb = 0x121;
inline constexpr std::uint16_t kBtnThumb2 = 0x122;
inline constexpr std::uint16_t kBtnBase2 = 0x127;
inline constexpr std::uint16_t kBtnBase4 = 0x129;
inline constexpr std::uint16_t kBtnSouth = 0x130;
inline constexpr std::uint16_t kBtnStart = 0x13b;
inline constexpr std::uint16_t kBtnDpadUp = 0x220;
inline constexpr std::uint16_t kBtnDpadDown = 0x221;
inline constexpr std::uint16_t kBtnDpadLeft = 0x222;
inline constexpr std::uint16_t kBtnDpadRight = 0x223;

// The kernel's standard layout.
inline constexpr PadLayout kStandard{0, 0, kBtnSouth, kBtnStart};
// A HID joystick of no known make: its first button fires, and its tenth, where most such pads
// put Start, starts.
inline constexpr PadLayout kPlainJoystick{0, 0, kBtnTrigger, kBtnBase4};

// Pads whose buttons are numbered otherwise, by USB vendor and product.
inline constexpr std::array kKnownLayouts{
    // DragonRise "Generic USB Joystick" and the "Twin USB" PlayStation adapter: buttons 1-4 run
    // round the face from the top, so the bottom one is the third; Start is the tenth.
    PadLayout{0x0079, 0x0006, kBtnThumb2, kBtnBase4},
    PadLayout{0x0810, 0x0001, kBtnThumb2, kBtnBase4},
    PadLayout{0x0810, 0x0003, kBtnThumb2, kBtnBase4},
    // iBuffalo SNES-style pad: B, the bottom button, is the second; Start the eighth.
    PadLayout{0x0583, 0x2060, kBtnThumb, kBtnBase2},
};

// The layout for a pad: its make's, where listed; otherwise the standard one if the kernel names
// a bottom face button, else the plain joystick's.
constexpr PadLayout layoutFor(std::uint16_t vendor, std::uint16_t product, bool hasSouth) {
    for (const PadLayout& known : kKnownLayouts)
        if (known.vendor == vendor && known.product == product) return known;
    return hasSouth ? kStandard : kPlainJoystick;
}

} // namespace pad

} // namespace zeltor
