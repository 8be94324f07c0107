#pragma once

#include <string>
#include <string_view>

// Floating-point numbers as decimal text and back, the same on every build of the program:
// written as std::to_chars writes them in its shortest form, read as std::from_chars reads them
// (an optional '-', digits with an optional point, an optional exponent; "inf" and "nan" too),
// with the point a '.' whatever the program's locale says.
namespace zeltor::script {

// The fewest significant digits that read back as the very same value, in fixed notation or,
// where that is shorter, in exponent form ("0.1", "1325.5", "1e-45", "3.4028235e+38"); "-0",
// "inf", "-inf", "nan" and "-nan" as they are. A whole number in fixed notation shows its exact
// digits ("164697063424").
std::string shortestText(float value);
std::string shortestText(double value);

enum class DecimalRead { Read, NotANumber, OutOfRange };

// The whole word as the nearest single-precision value. OutOfRange for a number whose magnitude
// is too large for a float, or so small that it is no float at all but zero.
DecimalRead readDecimal(std::string_view word, float& value);

} // namespace zeltor::script
