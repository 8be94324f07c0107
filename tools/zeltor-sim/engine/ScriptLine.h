#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zeltor::sim {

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

} // namespace zeltor::sim
