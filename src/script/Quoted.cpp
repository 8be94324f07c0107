/*
 * Escapes text for error messages. Both public functions share one loop that decodes UTF-8 a
 * sequence at a time and appends each character as itself or as an escape; they differ in the
 * surrounding quotes and the extra backslashes.
 */
#include "script/Quoted.h"

#include "script/Utf8.h"

#include <cstdio>

namespace zeltor::script {

namespace {

// The longest form, \U with eight digits, takes 10 characters and a NUL, so 12 bytes hold every
// escape made here.
void appendEscape(std::string& out, const char* format, unsigned long value) {
    char escaped[12];
    const int size = std::snprintf(escaped, sizeof escaped, format, value);
    out.append(escaped, static_cast<std::size_t>(size));
}

// Appends `text` with everything outside printable ASCII escaped; and a backslash or a quote
// with a backslash before it when `quoting`.
void appendEscaped(std::string& out, std::string_view text, bool quoting) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = decodeUtf8(text, i);
        // Length 0 marks a byte that does not decode. It is escaped alone and decoding resumes at
        // the next byte.
        if (sequence.length == 0) {
            appendEscape(out, "\\x%02lx", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        const char32_t code = sequence.code;
        if (quoting && (code == '\\' || code == '\'')) {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else if (code < 0x80) {
            appendEscape(out, "\\x%02lx", code);
        } else {
            appendEscape(out, code > 0xFFFF ? "\\U%08lx" : "\\u%04lx", code);
        }
        i += sequence.length;
    }
}

} // namespace

std::string quoted(std::string_view text) {
    std::string out = "'";
    appendEscaped(out, text, true);
    out += '\'';
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, false);
    return out;
}

} // namespace zeltor::script
