#include "script/DecimalText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace zeltor::script {

namespace {

// The C library writes and reads the point of the program's locale, which a toolkit may have
// set from the environment: a ',' in many of them.
char localePoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] ? point[0] : '.';
}

template <typename T> T readBack(std::string text) {
    const char point = localePoint();
    for (char& c : text)
        if (c == '.') c = point;
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

// A positive finite value's significant digits, without trailing zeros, and the power of ten of
// the first: value ~ d.ddd x 10^exponent.
struct Digits {
    std::string digits;
    int exponent = 0;

    std::string scientific() const {
        std::string text = digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        const int magnitude = exponent < 0 ? -exponent : exponent;
        text += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10) text += '0';
        return text + std::to_string(magnitude);
    }

    std::string fixed() const {
        const int count = static_cast<int>(digits.size());
        if (exponent >= count - 1)
            return digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
        if (exponent >= 0) {
            const auto whole = static_cast<std::size_t>(exponent + 1);
            return digits.substr(0, whole) + "." + digits.substr(whole);
        }
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }

    void trim() {
        const std::size_t last = digits.find_last_not_of('0');
        digits.erase(last == std::string::npos ? 1 : last + 1);
    }

    // The next decimal up with as many digits.
    Digits up() const {
        Digits next = *this;
        std::size_t i = next.digits.size();
        while (i > 0 && next.digits[i - 1] == '9')
            next.digits[--i] = '0';
        if (i == 0) {
            next.digits.insert(0, 1, '1');
            next.digits.pop_back();
            ++next.exponent;
        } else {
            ++next.digits[i - 1];
        }
        return next;
    }
};

// `value` rounded to `count` significant digits, as printf rounds it: correctly. Trailing zeros
// stay, so that up() steps by the last of the `count` digits.
Digits rounded(double value, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    Digits result;
    const char* c = text;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') result.digits += *c;
    result.exponent = *c ? std::atoi(c + 1) : 0;
    return result;
}

// The exact decimal digits of a whole `magnitude`: its mantissa's, doubled once for each power of
// two above it.
template <typename T> std::string wholeDigits(T magnitude) {
    constexpr int kBits = std::numeric_limits<T>::digits;
    int exponent = 0;
    const T fraction = std::frexp(magnitude, &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kBits));
    int doublings = exponent - kBits;
    if (doublings < 0) {
        mantissa >>= -doublings;
        doublings = 0;
    }
    std::string digits = std::to_string(mantissa);
    for (; doublings > 0; --doublings) {
        int carry = 0;
        for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
            const int twice = (*d - '0') * 2 + carry;
            *d = static_cast<char>('0' + twice % 10);
            carry = twice / 10;
        }
        if (carry) digits.insert(0, 1, '1');
    }
    return digits;
}

template <typename T> std::string shortest(T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const T magnitude = std::fabs(value);
    const auto readsBack = [&](const Digits& digits) {
        return readBack<T>(digits.scientific()) == magnitude;
    };
    // The nearest decimal of each length, from one digit on. Just above a power of two the
    // values below lie twice as close together as those above, so where the nearest one falls
    // below and misses, the next one up may still read back.
    Digits found;
    for (int count = 1; count <= std::numeric_limits<T>::max_digits10; ++count) {
        found = rounded(static_cast<double>(magnitude), count);
        if (readsBack(found)) break;
        if (const Digits next = found.up(); readsBack(next)) {
            found = next;
            break;
        }
    }
    found.trim();
    const std::string fixed = found.fixed();
    const std::string scientific = found.scientific();
    if (scientific.size() < fixed.size()) return sign + scientific;
    // A whole number in fixed notation shows all of its digits, not the shortest ones padded.
    const bool whole = found.exponent >= static_cast<int>(found.digits.size()) - 1;
    return sign + (whole ? wholeDigits(magnitude) : fixed);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool equalsIgnoringCase(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c =
            word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// '-'? (digits ('.' digits?)? | '.' digits) ([eE] [+-]? digits)?
bool isDecimal(std::string_view word) {
    std::size_t i = word.size() > 0 && word[0] == '-' ? 1 : 0;
    std::size_t mantissa = 0;
    while (i < word.size() && isDigit(word[i]))
        ++i, ++mantissa;
    if (i < word.size() && word[i] == '.') {
        ++i;
        while (i < word.size() && isDigit(word[i]))
            ++i, ++mantissa;
    }
    if (mantissa == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < word.size() && isDigit(word[i]))
            ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == word.size();
}

} // namespace

std::string shortestText(float value) {
    return shortest(value);
}

std::string shortestText(double value) {
    return shortest(value);
}

DecimalRead readDecimal(std::string_view word, float& value) {
    const std::string_view unsigned_ = word.substr(word.size() > 0 && word[0] == '-' ? 1 : 0);
    const float sign = unsigned_.size() < word.size() ? -1.0f : 1.0f;
    if (equalsIgnoringCase(unsigned_, "inf") || equalsIgnoringCase(unsigned_, "infinity")) {
        value = sign * std::numeric_limits<float>::infinity();
        return DecimalRead::Read;
    }
    if (equalsIgnoringCase(unsigned_, "nan")) {
        value = std::numeric_limits<float>::quiet_NaN();
        return DecimalRead::Read;
    }
    if (!isDecimal(word)) return DecimalRead::NotANumber;
    errno = 0;
    const float read = readBack<float>(std::string(word));
    const bool range = errno == ERANGE;
    if (range && (std::isinf(read) || read == 0)) return DecimalRead::OutOfRange;
    value = read;
    return DecimalRead::Read;
}

} // namespace zeltor::script
