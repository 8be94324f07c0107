#pragma once

#include <stdexcept>

namespace zeltor::script {

// What is wrong with one line of a script; the runner adds the line's number and stops.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zeltor::script
