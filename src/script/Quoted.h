#pragma once

#include <string>
#include <string_view>

namespace zeltor::script {

// A word of a script as an error message shows it: between single quotes, with every character
// that is not printable ASCII escaped, so that nothing in it is invisible, looks like something
// else or acts on the terminal, and a NUL does not end the message. A control character or a
// byte that is not UTF-8 becomes \xNN, any other character \uNNNN (\UNNNNNNNN past U+FFFF); a
// backslash or a quote gets a backslash of its own.
std::string quoted(std::string_view text);

// A whole message made safe for the terminal the same way, without quotes and with backslashes
// and quotes left alone: what quoted() made stays as it is, and whatever else reached the
// message (a number, a file name, the system's words) shows escaped.
std::string printable(std::string_view text);

} // namespace zeltor::script
