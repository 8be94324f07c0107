#include "script/ScriptLine.h"

#include "script/ScriptError.h"

namespace zeltor::script {

namespace {

// A carriage return counts as a blank, so scripts written with CRLF line ends read the same.
constexpr std::string_view kBlanks = " \t\r";

} // namespace

ScriptLine::ScriptLine(std::string_view text) : body_(text.substr(0, text.find('#'))) {
    for (std::size_t start = body_.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const std::size_t end = body_.find_first_of(kBlanks, start);
        words_.push_back(body_.substr(start, end - start));
        start = end == std::string_view::npos ? end : body_.find_first_not_of(kBlanks, end);
    }
}

std::string_view ScriptLine::restAfter(std::size_t count) const {
    if (count >= words_.size()) return {};
    const std::size_t begin = static_cast<std::size_t>(words_[count].data() - body_.data());
    const std::size_t end = body_.find_last_not_of(kBlanks) + 1;
    return body_.substr(begin, end - begin);
}

bool readScriptLine(std::istream& script, std::string& text) {
    text.clear();
    char piece[4096];
    for (;;) {
        script.getline(piece, sizeof piece);
        const auto count = static_cast<std::size_t>(script.gcount());
        if (script.bad()) return false;
        const bool ended = script.eof() || !script.fail(); // at the end, or took the '\n'
        text.append(piece, ended && !script.eof() ? count - 1 : count);
        if (text.size() > kLongestLine) throw ScriptError("line too long");
        if (ended) return !(script.eof() && text.empty());
        script.clear(script.rdstate() & ~std::ios::failbit); // the piece filled up: read on
    }
}

} // namespace zeltor::script
