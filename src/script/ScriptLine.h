#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace zeltor::script {

// The longest line a script may have, 1 MiB: far more than any command needs.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// Reads the next line into `text`, NUL bytes and all, a piece at a time so that no more than
// kLongestLine and one piece is ever held. False when the script has ended or cannot be read; a
// line longer than kLongestLine is a ScriptError.
bool readScriptLine(std::istream& script, std::string& text);

// One line of a script, split into words at blanks, with everything from '#' on left out.
// The words view the text given, which must outlive the line.
class ScriptLine {
public:
    explicit ScriptLine(std::string_view text);

    bool empty() const { return words_.empty(); }
    const std::vector<std::string_view>& words() const { return words_; }

    // What follows the first `count` words, without the blanks around it: the value of a Text.
    std::string_view restAfter(std::size_t count) const;

private:
    std::string_view body_;
    std::vector<std::string_view> words_;
};

} // namespace zeltor::script
