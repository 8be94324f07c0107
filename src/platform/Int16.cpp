/*
 * Converts 16-bit integers to and from text and adds and subtracts them in plain int, where no
 * result can overflow, before one shared check turns it back or gives nothing.
 */
#include "platform/Int16.h"

#include <charconv>
#include <limits>

namespace zeltor {

namespace {

std::optional<std::int16_t> fitting(int value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string toDecimalText(std::int16_t value) {
    return std::to_string(value);
}

std::optional<std::int16_t> parseInt16(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes no leading '+', so it goes here; "+-5" keeps its '+' and is refused rather
    // than read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both a number out of range, as 40000, and leftover characters, as in "12x", give nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int16_t> checkedAdd16(std::int16_t a, std::int16_t b) {
    return fitting(a + b);
}

std::optional<std::int16_t> checkedSub16(std::int16_t a, std::int16_t b) {
    return fitting(a - b);
}

} // namespace zeltor
