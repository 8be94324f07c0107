#include "script/DecimalText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zeltor::script {
namespace {

template <typename T> std::string toChars(T value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The text is the one std::to_chars writes, over every kind of float: whole, fractional,
// denormal, huge, and the powers of two where the gap below is half the gap above.
TEST(ScriptDecimalText, WritesWhatToCharsWrites) {
    std::mt19937 bits(20261224);
    for (int i = 0; i < 100'000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        ASSERT_EQ(shortestText(value), toChars(value)) << std::bit_cast<std::uint32_t>(value);
    }
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        ASSERT_EQ(shortestText(power), toChars(power)) << exponent;
        ASSERT_EQ(shortestText(-power), toChars(-power)) << exponent;
    }
    for (int i = 0; i < 20'000; ++i) {
        const double value = std::bit_cast<double>(static_cast<std::uint64_t>(bits()) << 32 |
                                                   static_cast<std::uint64_t>(bits()));
        ASSERT_EQ(shortestText(value), toChars(value)) << value;
    }
    for (const float edge : {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 0.1f, 1e-45f, 1e21f})
        EXPECT_EQ(shortestText(edge), toChars(edge));
}

// A word reads as the float std::from_chars makes of it, and a word it would refuse is refused.
TEST(ScriptDecimalText, ReadsWhatFromCharsReads) {
    std::mt19937 bits(122026);
    for (int i = 0; i < 50'000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (!std::isfinite(value)) continue;
        // A few digits too many, so that the reading must round.
        char text[64];
        std::snprintf(text, sizeof text, "%.12g", static_cast<double>(value));
        float expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        float read = 0;
        ASSERT_EQ(readDecimal(text, read), DecimalRead::Read) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(expected))
            << text;
    }
    const std::vector<std::pair<std::string, DecimalRead>> words = {
        {"12.5", DecimalRead::Read},        {".5", DecimalRead::Read},
        {"5.", DecimalRead::Read},          {"-1E+3", DecimalRead::Read},
        {"inf", DecimalRead::Read},         {"-NaN", DecimalRead::Read},
        {"1e39", DecimalRead::OutOfRange},  {"-1e39", DecimalRead::OutOfRange},
        {"1e-60", DecimalRead::OutOfRange}, {"", DecimalRead::NotANumber},
        {"+1", DecimalRead::NotANumber},    {" 1", DecimalRead::NotANumber},
        {"1e", DecimalRead::NotANumber},    {".", DecimalRead::NotANumber},
        {"0x10", DecimalRead::NotANumber},  {"1.5.2", DecimalRead::NotANumber},
        {"-", DecimalRead::NotANumber},     {"1,5", DecimalRead::NotANumber},
    };
    for (const auto& [word, expected] : words) {
        float read = 0;
        EXPECT_EQ(readDecimal(word, read), expected) << word;
    }
}

// Under a locale whose decimal point is a comma, as a toolkit may set from the environment, the
// point stays a '.' both ways.
TEST(ScriptDecimalText, KeepsThePointUnderAnyLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma here";
    float read = 0;
    const DecimalRead status = readDecimal("1325.5", read);
    const std::string written = shortestText(0.1f);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(status, DecimalRead::Read);
    EXPECT_EQ(read, 1325.5f);
    EXPECT_EQ(written, "0.1");
}

} // namespace
} // namespace zeltor::script
