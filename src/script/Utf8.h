#pragma once

#include <cstddef>
#include <string_view>

namespace zeltor::script {

// One UTF-8 sequence: its code point and its length in bytes.
struct Utf8Sequence {
    char32_t code;
    std::size_t length;
};

// The sequence that starts at text[at], a plain ASCII byte included; length 0 when the bytes
// there are no well-formed sequence: a stray continuation byte, a sequence cut short, an overlong
// form, a UTF-16 surrogate or a code point past U+10FFFF.
Utf8Sequence decodeUtf8(std::string_view text, std::size_t at);

} // namespace zeltor::script
