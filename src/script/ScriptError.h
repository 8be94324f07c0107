#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zeltor::script {

// What is wrong with a script. What reads one line throws it with the bare message; the reader
// of the whole script throws it again with the line's number, and what() then reads
// "line N: what is wrong".
class ScriptError : public std::runtime_error {
public:
    // A line that cannot be taken, or a recording whose game has gone another way by its line.
    enum class Fault { BadLine, Mismatch };

    explicit ScriptError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    ScriptError(std::uint64_t line, const std::string& message, Fault fault = Fault::BadLine)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line),
          message_(message), fault_(fault) {}

    Fault fault() const { return fault_; }

    // The number of the line at fault, or 0 before the reader has added it.
    std::uint64_t line() const { return line_; }
    // What is wrong, without the line.
    const std::string& message() const { return message_; }

    // The message as a program says it about the script it calls `name`, in the form compilers
    // use: "NAME:N: what is wrong" (what() without a name).
    std::string in(std::string_view name) const {
        if (name.empty()) return what();
        std::string text(name);
        if (line_ != 0) text += ':' + std::to_string(line_);
        return text + ": " + message_;
    }

private:
    std::uint64_t line_ = 0;
    std::string message_;
    Fault fault_ = Fault::BadLine;
};

// The error for a `check` at `line` that found another state than the recorded one.
inline ScriptError mismatchAt(std::uint64_t line) {
    return ScriptError(line, "the game no longer matches the recording here",
                       ScriptError::Fault::Mismatch);
}

// A line with too many or too few words for its command, whose form is `usage`.
inline ScriptError wrongWords(std::string_view usage) {
    return ScriptError("wrong number of words: expected '" + std::string(usage) + "'");
}

} // namespace zeltor::script
