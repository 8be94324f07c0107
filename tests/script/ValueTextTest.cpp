#include "script/ValueText.h"
#include "script/ScriptError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zeltor::script {
namespace {

// One refusal: the reader to call, the word to give it and the whole message expected, so a change
// of wording in a reader fails here too.
struct BadWord {
    // Returns nothing, so that readers with different result types fit in one table; only the
    // exception matters.
    std::function<void(std::string_view)> read;
    std::string word;
    std::string message;
};

// Turns the outcome of a read into a string that can be compared. Only ScriptError is caught: an
// exception of another type leaves the function and fails the test.
std::string errorOf(const BadWord& bad) {
    try {
        bad.read(bad.word);
    } catch (const ScriptError& error) {
        return error.what();
    }
    // Matches no expected message, so a reader that wrongly accepts a word shows up as a plain
    // mismatch.
    return "(read without an error)";
}

// Each reader refuses a word that is no such value, or one out of its range, and says which.
TEST(ScriptValueText, RefusesBadWordsWithAClearMessage) {
    // The second argument is the name that opens a range message, as in "Score 32768 is outside";
    // a word that is no number at all is quoted without it.
    const auto int16 = [](std::string_view w) { readInt16(w, "Score"); };
    const auto slot = [](std::string_view w) { readSlot(w); };
    const auto interval = [](std::string_view w) { readInterval(w); };
    const auto millis = [](std::string_view w) { readMillis(w, "advance"); };
    const auto seed = [](std::string_view w) { readSeed(w, "seed"); };
    const auto single = [](std::string_view w) { readSingle(w); };
    const auto draw = [](std::string_view w) { readDraw(w); };
    const auto flag = [](std::string_view w) { readFlag(w); };
    // Twenty nines overflow 64 bits, yet they must be reported as out of range or too long, not as
    // a malformed number.
    const std::vector<BadWord> cases = {
        {int16, "32768", "Score 32768 is outside -32768 to 32767"},
        {int16, "-32769", "Score -32769 is outside -32768 to 32767"},
        {int16, "99999999999999999999", "Score 99999999999999999999 is outside -32768 to 32767"},
        {int16, "12a", "'12a' is not a whole number"},
        {int16, "1.5", "'1.5' is not a whole number"},
        {int16, "", "'' is not a whole number"},
        {slot, "5", "index 5 is outside 0 to 4"},
        {slot, "-1", "index -1 is outside 0 to 4"},
        {interval, "0", "Interval 0 is outside 1 to 65535"},
        {interval, "65536", "Interval 65536 is outside 1 to 65535"},
        {millis, "-5", "advance -5 is negative"},
        {millis, "-0.5", "advance -0.5 is negative"},
        {millis, "soon", "'soon' is not a number of milliseconds"},
        {millis, "1.", "'1.' is not a number of milliseconds"},
        {millis, ".5", "'.5' is not a number of milliseconds"},
        {millis, "1.5.2", "'1.5.2' is not a number of milliseconds"},
        {millis, "1.-5", "'1.-5' is not a number of milliseconds"},
        {millis, "1e3", "'1e3' is not a number of milliseconds"},
        {millis, "15.6251", "advance 15.6251 is finer than a microsecond"},
        {millis, "99999999999999999999", "advance 99999999999999999999 is too long"},
        // It fits 64 bits as milliseconds, not as microseconds.
        {millis, "9223372036854776", "advance 9223372036854776 is too long"},
        {seed, "-1", "seed -1 is outside 0 to 18446744073709551615"},
        {seed, "18446744073709551616",
         "seed 18446744073709551616 is outside 0 to 18446744073709551615"},
        {single, "far", "'far' is not a number"},
        {single, "inf", "'inf' is not a finite number"},
        {single, "nan", "'nan' is not a finite number"},
        {single, "1e39", "1e39 is out of single-precision range"},
        {draw, "1", "draw 1 is outside [0, 1) as a single-precision value"},
        {draw, "-0.5", "draw -0.5 is outside [0, 1) as a single-precision value"},
        // Below 1 as a decimal, but it rounds to 1.0 in single precision.
        {draw, "0.99999999", "draw 0.99999999 is outside [0, 1) as a single-precision value"},
        {draw, "0.5x", "'0.5x' is not a number"},
        {flag, "True", "'True' is not true or false"},
        {flag, "-1", "'-1' is not true or false"},
    };
    for (const BadWord& c : cases)
        EXPECT_EQ(errorOf(c), c.message) << c.word;
}

// The edges of each range are accepted, and decimals read as the nearest single-precision value.
TEST(ScriptValueText, ReadsTheEdgesOfEachRange) {
    EXPECT_EQ(readInt16("-32768", "Score"), -32768);
    EXPECT_EQ(readInt16("32767", "Score"), 32767);
    EXPECT_EQ(readSlot("0"), 0);
    EXPECT_EQ(readSlot("4"), 4);
    EXPECT_EQ(readInterval("1"), 1);
    EXPECT_EQ(readInterval("65535"), 65535);
    EXPECT_EQ(readMillis("0", "advance"), 0);
    // Spans come back in whole microseconds, so 16 ms reads as 16 * 1000 = 16000, and three
    // decimals are the finest step.
    EXPECT_EQ(readMillis("16", "advance"), 16'000);
    EXPECT_EQ(readMillis("15.625", "advance"), 15'625);
    EXPECT_EQ(readMillis("0.5", "advance"), 500);
    EXPECT_EQ(readMillis("0.001", "advance"), 1);
    // The largest whole number of milliseconds that fits: times 1000 it stays below
    // 9223372036854775807, while one millisecond more would pass it.
    EXPECT_EQ(readMillis("9223372036854775", "advance"), 9'223'372'036'854'775'000);
    // Written back in the shortest form that reads as the same span.
    for (const char* text : {"0", "16", "15.625", "0.5", "0.001", "1000000.12"})
        EXPECT_EQ(millisText(readMillis(text, "advance")), text);
    EXPECT_EQ(readSeed("18446744073709551615", "seed"), 18446744073709551615u);
    EXPECT_EQ(readDraw("0"), 0.0f);
    EXPECT_EQ(readDraw("0.05"), 0.05f);
    // The largest single-precision value below 1 is about 0.99999994. Decimals from roughly
    // 0.99999997 up round to 1.0, which is why 0.99999999 is refused above.
    EXPECT_EQ(readDraw("0.99999994"), std::nextafter(1.0f, 0.0f));
    EXPECT_EQ(readSingle("-12.5"), -12.5f);
    EXPECT_EQ(readSingle("3.4028235e38"), 3.4028235e38f);
    EXPECT_TRUE(readFlag("true"));
    EXPECT_FALSE(readFlag("false"));
}

// Every clock and count reader at its limit, one below it and one past it in the last digit:
// the limit and below read exactly, one past is refused with the reader's message. Past fault:
// advance 9223372036854775.808 to .999 were taken as 0, the bound checked before the
// microseconds were added (a signed overflow under UBSan).
TEST(ScriptValueText, EveryLimitHoldsToItsLastDigit) {
    struct Edge {
        std::function<std::string(std::string_view)> read;
        std::string word;
        std::string wanted; // the value read, or the message
    };
    const auto text = [](auto reader) {
        return [reader](std::string_view w) -> std::string {
            try {
                return std::to_string(reader(w));
            } catch (const ScriptError& error) {
                return error.what();
            }
        };
    };
    const auto int16 = text([](std::string_view w) { return readInt16(w, "Score"); });
    const auto slot = text([](std::string_view w) { return readSlot(w); });
    const auto interval = text([](std::string_view w) { return readInterval(w); });
    const auto millis = text([](std::string_view w) { return readMillis(w, "advance"); });
    const auto seed = text([](std::string_view w) { return readSeed(w, "seed"); });
    // The largest float, as the nearest decimal of 9 digits; past it a decimal rounds to it
    // only below the halfway point to 2^128 (3.40282356779...e38).
    const auto single = text([](std::string_view w) {
        return readSingle(w) == std::numeric_limits<float>::max() ? 1 : 0;
    });
    const std::string int16Range = " is outside -32768 to 32767";
    const std::string seedRange = " is outside 0 to 18446744073709551615";
    const std::vector<Edge> edges = {
        {int16, "32766", "32766"},
        {int16, "32767", "32767"},
        {int16, "32768", "Score 32768" + int16Range},
        {int16, "-32767", "-32767"},
        {int16, "-32768", "-32768"},
        {int16, "-32769", "Score -32769" + int16Range},
        {slot, "3", "3"},
        {slot, "4", "4"},
        {slot, "5", "index 5 is outside 0 to 4"},
        {slot, "0", "0"},
        {slot, "-1", "index -1 is outside 0 to 4"},
        {interval, "65534", "65534"},
        {interval, "65535", "65535"},
        {interval, "65536", "Interval 65536 is outside 1 to 65535"},
        {interval, "1", "1"},
        {interval, "0", "Interval 0 is outside 1 to 65535"},
        {millis, "9223372036854775.806", "9223372036854775806"},
        {millis, "9223372036854775.807", "9223372036854775807"},
        {millis, "9223372036854775.808", "advance 9223372036854775.808 is too long"},
        {millis, "9223372036854775.81", "advance 9223372036854775.81 is too long"},
        {millis, "9223372036854775.999", "advance 9223372036854775.999 is too long"},
        {millis, "9223372036854776", "advance 9223372036854776 is too long"},
        {millis, "9223372036854774.999", "9223372036854774999"},
        {millis, "0", "0"},
        {millis, "0.001", "1"},
        {seed, "18446744073709551614", "18446744073709551614"},
        {seed, "18446744073709551615", "18446744073709551615"},
        {seed, "18446744073709551616", "seed 18446744073709551616" + seedRange},
        {seed, "0", "0"},
        {seed, "-0", "seed -0" + seedRange},
        {seed, "-1", "seed -1" + seedRange},
        {single, "3.40282347e38", "1"},
        {single, "3.40282356779e38", "1"},
        {single, "3.4028235678e38", "3.4028235678e38 is out of single-precision range"},
        {single, "-3.4028235678e38", "-3.4028235678e38 is out of single-precision range"},
    };
    for (const Edge& edge : edges)
        EXPECT_EQ(edge.read(edge.word), edge.wanted) << edge.word;
}

// A text box only takes well-formed UTF-8, so that every dump stays valid JSON.
TEST(ScriptValueText, AcceptsOnlyWellFormedUtf8) {
    // The bool says whether the text is accepted. The refused sequences would decode to something
    // if only their bits were joined: C0 AF gives 0x2F, ED A0 80 gives U+D800 and F4 90 80 80
    // gives U+110000. Checking lead and continuation bytes alone is therefore not enough.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"1200", true},
        {"ＭＳ Ｐゴシック", true},
        {"\xF0\x9F\x98\x80", true},  // a four-byte character
        {"\x80", false},             // a continuation byte alone
        {"\xC0\xAF", false},         // an overlong '/'
        {"\xE3\x81", false},         // cut short
        {"\xED\xA0\x80", false},     // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xFF", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isUtf8(text), valid) << text;
}

} // namespace
} // namespace zeltor::script
