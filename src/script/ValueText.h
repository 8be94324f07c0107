#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reading the values that a script's words hold. Each reader takes the whole word or nothing:
// a word that is no such value, or one out of range, throws a ScriptError saying which.
namespace zeltor::script {

// A 16-bit signed integer; `what` names it in the message ("Score", "key code").
std::int16_t readInt16(std::string_view word, std::string_view what);

// An enemy slot, 0 to 4.
std::int16_t readSlot(std::string_view word);

// A timer's Interval in milliseconds, 1 to 65535.
std::uint16_t readInterval(std::string_view word);

// A span of milliseconds, 0 or more, whole or with up to three decimals, in microseconds:
// "16" is 16000, "15.625" is 15625. `command` names it in the message.
std::int64_t readMillis(std::string_view word, std::string_view command);

// Microseconds as readMillis reads them: whole milliseconds, or up to three decimals without
// trailing zeros ("16", "15.625", "0.5").
std::string millisText(std::int64_t micros);

// A seed for the random source's generator, 0 to 2^64 - 1; `command` names it in the message.
std::uint64_t readSeed(std::string_view word, std::string_view command);

// A finite single-precision number, the decimal rounded to the nearest float.
float readSingle(std::string_view word);

// A draw of the random source: a decimal that is in [0, 1) once read as a single-precision value.
float readDraw(std::string_view word);

// true or false.
bool readFlag(std::string_view word);

// Text boxes hold UTF-8, so that a dump stays valid JSON.
bool isUtf8(std::string_view text);

} // namespace zeltor::script
