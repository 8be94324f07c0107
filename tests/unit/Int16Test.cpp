// The 16-bit helpers: decimal text, parsing a text box's text, and arithmetic that never wraps.
#include "platform/Int16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zeltor::test {
namespace {

// A 16-bit integer is written as plain decimal digits, with a sign only when negative.
TEST(UnitInt16, DecimalText) {
    struct Case {
        std::int16_t value;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{3, "3"}, Case{600, "600"}, Case{32700, "32700"},
                          Case{32767, "32767"}, Case{-1, "-1"}, Case{-32768, "-32768"}}) {
        EXPECT_EQ(toDecimalText(c.value), c.text);
    }
}

// Text that is a number in range reads back as that number; anything else reads as nothing.
TEST(UnitInt16, ParseText) {
    struct Case {
        const char* text;
        std::optional<std::int16_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"1200", 1200},
        {"32767", 32767},
        {"-32768", -32768},
        {"-5", -5},
        {"+5", 5},
        {" 800 ", 800},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"99999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"+-5", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(parseInt16(c.text), c.value);
    }
}

// Sums and differences that fit 16 bits are exact; one step past either limit is refused.
TEST(UnitInt16, CheckedArithmeticAtTheLimits) {
    struct Case {
        std::int16_t a;
        std::int16_t b;
        std::optional<std::int16_t> sum;
        std::optional<std::int16_t> difference;
    };
    const Case cases[] = {
        {32600, 100, 32700, 32500},
        {32667, 100, 32767, 32567},
        {32700, 100, std::nullopt, 32600},
        {32767, 1, std::nullopt, 32766},
        {1, 1, 2, 0},
        {0, 1, 1, -1},
        {-32768, 1, -32767, std::nullopt},
        {-32768, -1, std::nullopt, -32767},
        {0, -32768, -32768, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(checkedAdd16(c.a, c.b), c.sum);
        EXPECT_EQ(checkedSub16(c.a, c.b), c.difference);
    }
}

} // namespace
} // namespace zeltor::test
