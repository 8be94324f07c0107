#include "script/ScriptLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltor::script {
namespace {

struct LineCase {
    std::string text;
    std::vector<std::string_view> words;
    std::string_view restAfterTwo;
};

// A line splits at blanks (space, tab, carriage return) and loses everything from '#' on; the
// rest of a line keeps its inner blanks, so a Text can hold several words.
TEST(ScriptScriptLine, SplitsWordsAndDropsComments) {
    const std::vector<LineCase> cases = {
        {"", {}, ""},
        {"   # a comment alone", {}, ""},
        {"advance 16", {"advance", "16"}, ""},
        {"\tkeydown\t37  \r", {"keydown", "37"}, ""},
        {"dump# a comment right after the word", {"dump"}, ""},
        {"set txtHiscore.Text  two  words  # note",
         {"set", "txtHiscore.Text", "two", "words"},
         "two  words"},
        {"set txtScore.Text", {"set", "txtScore.Text"}, ""},
        {"set txtScore.Text 1200\r", {"set", "txtScore.Text", "1200"}, "1200"},
    };
    for (const LineCase& c : cases) {
        const ScriptLine line(c.text);
        EXPECT_EQ(line.words(), c.words) << c.text;
        EXPECT_EQ(line.empty(), c.words.empty()) << c.text;
        EXPECT_EQ(line.restAfter(2), c.restAfterTwo) << c.text;
    }
}

} // namespace
} // namespace zeltor::script
