#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zeltor::script {

// Builds one line of JSON, putting the commas between members and items.
class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The next member's name; its value follows.
    void key(std::string_view name);

    void boolean(bool value);
    void string(std::string_view text);
    // An integer or a float. A whole float below 2^53 in size prints as a whole number, never
    // in exponent form (600000, not 6e+05); any other float, -0 included, in the shortest form
    // that reads back as the same float.
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void number(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            constexpr T kExactWholes = T(9007199254740992.0); // 2^53
            if (std::trunc(value) == value && std::fabs(value) < kExactWholes &&
                !(value == 0 && std::signbit(value)))
                return number(static_cast<std::int64_t>(value));
        }
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        item().append(digits, result.ptr);
    }

    const std::string& text() const { return text_; }

private:
    void open(char bracket);
    void close(char bracket);
    // Starts the next value, after a comma unless it is the first of its object or array.
    std::string& item();

    std::string text_;
    // Per open object or array: whether it has an item yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

} // namespace zeltor::script
