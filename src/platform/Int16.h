#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeltor {

// The program's integers are 16 bits wide and signed. These helpers convert them to and from
// the text of a text box and do arithmetic that reports overflow instead of wrapping.

// Plain decimal digits, with a leading '-' for a negative value: "0", "3", "32700".
std::string toDecimalText(std::int16_t value);

// Decimal text (blanks around it allowed, an optional sign) to a 16-bit integer; nothing when
// the text is no number or lies outside -32768 to 32767.
std::optional<std::int16_t> parseInt16(std::string_view text);

std::optional<std::int16_t> checkedAdd16(std::int16_t a, std::int16_t b);
std::optional<std::int16_t> checkedSub16(std::int16_t a, std::int16_t b);

} // namespace zeltor
