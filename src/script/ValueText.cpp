/*
 * Turns script words into checked values and reports a bad one as a ScriptError quoting the word.
 * Integers go through parseWhole(), which tells a malformed word from one too large, so that the
 * readers above it can word the two errors differently. Times are held as whole microseconds and
 * never pass through floating point, and millisText() writes them back in the form readMillis()
 * accepts.
 */
#include "script/ValueText.h"

#include "platform/TimerService.h"
#include "script/DecimalText.h"
#include "script/Quoted.h"
#include "script/ScriptError.h"
#include "script/Utf8.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace zeltor::script {

namespace {

enum class Whole { Read, NotANumber, TooLong };

// A whole decimal number with an optional '-', the whole word; TooLong when it does not fit T.
template <typename T> Whole parseWhole(std::string_view word, T& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    // Tested before the range: from_chars runs over all the digits even when they overflow, so an
    // overlong number with a letter after it is still no number. A leading '+' stops it at once,
    // and an empty word passes here but fails below with an error of its own.
    if (end != last) return Whole::NotANumber;
    if (error == std::errc::result_out_of_range) return Whole::TooLong;
    return error == std::errc() ? Whole::Read : Whole::NotANumber;
}

// "-0" counts as negative here, a lone "-" does not.
bool isNegativeWhole(std::string_view word) {
    return word.size() > 1 && word.front() == '-' &&
           word.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// A whole number that must lie in [lowest, highest]; the message tells the range.
std::int64_t readWholeIn(std::string_view word, std::string_view what, std::int64_t lowest,
                         std::int64_t highest) {
    std::int64_t value = 0;
    const Whole read = parseWhole(word, value);
    if (read == Whole::NotANumber) throw ScriptError(quoted(word) + " is not a whole number");
    // from_chars leaves value at 0 on overflow, which may lie within the range, so TooLong needs
    // its own test.
    if (read == Whole::TooLong || value < lowest || value > highest)
        throw ScriptError(std::string(what) + " " + std::string(word) + " is outside " +
                          std::to_string(lowest) + " to " + std::to_string(highest));
    return value;
}

} // namespace

std::int16_t readInt16(std::string_view word, std::string_view what) {
    // The bounds are those of the type, so the cast loses nothing.
    return static_cast<std::int16_t>(readWholeIn(word, what,
                                                 std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

std::int16_t readSlot(std::string_view word) {
    return static_cast<std::int16_t>(readWholeIn(word, "index", 0, 4));
}

std::uint16_t readInterval(std::string_view word) {
    return static_cast<std::uint16_t>(
        readWholeIn(word, "Interval", 1, std::numeric_limits<std::uint16_t>::max()));
}

// "15.625" splits into 15 and "625", giving 15 * 1000 + 625 = 15625.
std::int64_t readMillis(std::string_view word, std::string_view command) {
    constexpr std::int64_t kMicrosPerMs = TimerService::kMicrosPerMs;
    const std::size_t point = word.find('.');
    const std::string_view whole = word.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : word.substr(point + 1);
    const auto what = [&] { return std::string(command) + " " + std::string(word); };
    // Comes before the digit check so that "-5" and "-0.5" are called negative rather than not a
    // number.
    if (isNegativeWhole(whole)) throw ScriptError(what() + " is negative");
    std::int64_t ms = 0;
    const Whole read = parseWhole(whole, ms);
    // Both sides of a point need digits, so "5." and ".5" are refused, as is "1.2.3", whose second
    // point falls among the decimals.
    const bool digitsOnly = !whole.empty() && whole.front() != '-' &&
                            decimals.find_first_not_of("0123456789") == std::string_view::npos &&
                            (point == std::string_view::npos || !decimals.empty());
    if (read == Whole::NotANumber || !digitsOnly)
        throw ScriptError(quoted(word) + " is not a number of milliseconds");
    // Trailing zeros count too: "1.0000" is refused.
    if (decimals.size() > 3) throw ScriptError(what() + " is finer than a microsecond");
    std::int64_t micros = 0;
    // Missing decimals are read as zeros, so "0.5" goes 5, 50, 500.
    for (std::size_t i = 0; i < 3; ++i)
        micros = micros * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
    // The bound takes the decimals in: 9223372036854775.807 fits 64 bits, .808 does not.
    if (read == Whole::TooLong ||
        ms > (std::numeric_limits<std::int64_t>::max() - micros) / kMicrosPerMs)
        throw ScriptError(what() + " is too long");
    return ms * kMicrosPerMs + micros;
}

// Expects 0 or more. 16005 splits into 16 and 5, is padded to "005" and gives "16.005"; 500 gives
// "0" and "500", trimmed to "0.5".
std::string millisText(std::int64_t micros) {
    std::string text = std::to_string(micros / TimerService::kMicrosPerMs);
    std::int64_t rest = micros % TimerService::kMicrosPerMs;
    if (rest == 0) return text;
    std::string decimals = std::to_string(rest);
    decimals.insert(0, 3 - decimals.size(), '0');
    // rest is not zero here, so a digit other than '0' is always found.
    decimals.erase(decimals.find_last_not_of('0') + 1);
    return text + "." + decimals;
}

std::uint64_t readSeed(std::string_view word, std::string_view command) {
    std::uint64_t value = 0;
    // An unsigned parse would call "-1" no number; taking it as out of range gives the message
    // that states the bounds.
    const Whole read = isNegativeWhole(word) ? Whole::TooLong : parseWhole(word, value);
    if (read == Whole::NotANumber) throw ScriptError(quoted(word) + " is not a whole number");
    if (read == Whole::TooLong)
        throw ScriptError(std::string(command) + " " + std::string(word) + " is outside 0 to " +
                          std::to_string(std::numeric_limits<std::uint64_t>::max()));
    return value;
}

float readSingle(std::string_view word) {
    float value = 0;
    const DecimalRead read = readDecimal(word, value);
    if (read == DecimalRead::OutOfRange)
        throw ScriptError(std::string(word) + " is out of single-precision range");
    if (read == DecimalRead::NotANumber) throw ScriptError(quoted(word) + " is not a number");
    if (!std::isfinite(value)) throw ScriptError(quoted(word) + " is not a finite number");
    return value;
}

float readDraw(std::string_view word) {
    const float draw = readSingle(word);
    // Checked after rounding to float: "0.99999999" is below 1 as written but rounds to 1.0f, so
    // it is refused.
    if (!(draw >= 0.0f && draw < 1.0f))
        throw ScriptError("draw " + std::string(word) +
                          " is outside [0, 1) as a single-precision value");
    return draw;
}

bool readFlag(std::string_view word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptError(quoted(word) + " is not true or false");
}

// Empty text passes.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decodeUtf8(text, i).length;
        // A zero length must end the loop, since i would no longer advance.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

} // namespace zeltor::script
