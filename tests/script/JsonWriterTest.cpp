#include "script/JsonWriter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zeltor::script {
namespace {

// Commas go between members and items at every depth, never after a name or before a close.
TEST(ScriptJsonWriter, PutsCommasBetweenMembersAndItems) {
    JsonWriter json;
    json.beginObject();
    json.key("a");
    json.beginArray();
    json.number(1);
    json.number(-2);
    json.endArray();
    json.key("b");
    json.beginObject();
    json.key("c");
    json.boolean(true);
    json.key("d");
    json.beginArray();
    json.endArray();
    json.endObject();
    json.key("e");
    json.string("x");
    json.endObject();
    EXPECT_EQ(json.text(), R"({"a":[1,-2],"b":{"c":true,"d":[]},"e":"x"})");
}

// Quotes, backslashes and control characters are escaped; other characters pass as they are.
TEST(ScriptJsonWriter, EscapesStrings) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", R"("plain")"},
        {"a\"b", R"("a\"b")"},
        {"back\\slash", R"("back\\slash")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
        {"ＭＳ", "\"ＭＳ\""},
    };
    for (const auto& [text, expected] : cases) {
        JsonWriter json;
        json.string(text);
        EXPECT_EQ(json.text(), expected);
    }
}

// A float prints in the shortest form that reads back as the very same float, except that a
// whole number below 2^53 prints whole, never in exponent form (shortest would give 1e+06).
TEST(ScriptJsonWriter, PrintsFloatsThatReadBackExactly) {
    const std::vector<std::pair<float, std::string>> cases = {
        {2880.0f, "2880"},
        {-200.0f, "-200"},
        {0.1f, "0.1"},
        {1325.5f, "1325.5"},
        {1e6f, "1000000"},
        {-3e7f, "-30000000"},
        {3e10f, "30000001024"},
        {-0.0f, "-0"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& [value, expected] : cases) {
        JsonWriter json;
        json.number(value);
        EXPECT_EQ(json.text(), expected);
        float back = 0;
        std::from_chars(json.text().data(), json.text().data() + json.text().size(), back);
        EXPECT_EQ(back, value) << expected;
    }
}

// The same for a double, such as the clock in milliseconds.
TEST(ScriptJsonWriter, PrintsWholeDoublesWhole) {
    const std::vector<std::pair<double, std::string>> cases = {
        {600000.0, "600000"},
        {1e9, "1000000000"},
        {86400000.0, "86400000"},
        {15.625, "15.625"},
        {9007199254740991.0, "9007199254740991"},
        {1e16, "1e+16"},
    };
    for (const auto& [value, expected] : cases) {
        JsonWriter json;
        json.number(value);
        EXPECT_EQ(json.text(), expected);
    }
}

} // namespace
} // namespace zeltor::script
