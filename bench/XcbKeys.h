// The keyboard as the plain-xcb programs of bench/ need it: the key code that carries a key
// symbol in the X server's current keyboard mapping. A measurement aid, not part of the game.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace bench {

// Key symbols, as X11/keysymdef.h numbers them.
inline constexpr xcb_keysym_t kLeft = 0xff51;
inline constexpr xcb_keysym_t kRight = 0xff53;
inline constexpr xcb_keysym_t kLowerS = 0x0073;

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};

// The first key code whose first symbols include `symbol`, or 0 when none does.
inline xcb_keycode_t keycodeOf(xcb_connection_t* connection, xcb_keysym_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeReply> mapping(
        xcb_get_keyboard_mapping_reply(connection,
                                       xcb_get_keyboard_mapping(connection,
                                                                static_cast<xcb_keycode_t>(first),
                                                                static_cast<std::uint8_t>(count)),
                                       nullptr));
    if (!mapping) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code)
        for (int column = 0; column < perCode && column < 2; ++column)
            if (symbols[code * perCode + column] == symbol)
                return static_cast<xcb_keycode_t>(first + code);
    return 0;
}

} // namespace bench
