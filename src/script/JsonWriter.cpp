/*
 * Builds JSON by appending to one text and places the commas itself. Values and names pass through
 * item(), which consults a stack holding one flag for each open bracket, set once something has
 * been written inside it. Callers must pair open with close and follow each key with its value.
 */
#include "script/JsonWriter.h"

#include <cstdio>

namespace zeltor::script {

void JsonWriter::key(std::string_view name) {
    string(name);
    text_ += ':';
    // Set only after the name is written, so the name takes any comma and the value takes none.
    afterKey_ = true;
}

void JsonWriter::boolean(bool value) {
    item() += value ? "true" : "false";
}

void JsonWriter::string(std::string_view text) {
    std::string& out = item();
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast keeps bytes from 0x80 up, negative where char is signed, out of this
            // branch.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void JsonWriter::open(char bracket) {
    item() += bracket;
    filled_.push_back(false);
}

void JsonWriter::close(char bracket) {
    filled_.pop_back();
    text_ += bracket;
}

std::string& JsonWriter::item() {
    if (afterKey_) {
        afterKey_ = false; // the member's value: the comma came before its name
    } else if (!filled_.empty()) {
        if (filled_.back()) text_ += ',';
        filled_.back() = true;
    }
    return text_;
}

} // namespace zeltor::script
