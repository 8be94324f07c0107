#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zeltor {

// Standard output or error written through C's streams. The program includes no <iostream>,
// whose static set-up of the eight standard C++ streams and their locales costs every run a
// quarter of a megabyte.
class StandardStream {
public:
    explicit StandardStream(std::FILE* file) : file_(file) {}

    StandardStream& operator<<(std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), file_);
        return *this;
    }
    StandardStream& operator<<(const char* text) { return *this << std::string_view(text); }
    StandardStream& operator<<(const std::string& text) { return *this << std::string_view(text); }
    StandardStream& operator<<(char letter) {
        std::fputc(letter, file_);
        return *this;
    }
    StandardStream& operator<<(long long number) { return *this << std::to_string(number); }

    void flush() { std::fflush(file_); }
    // False once a write or a flush has failed.
    explicit operator bool() const { return std::ferror(file_) == 0; }

private:
    std::FILE* file_;
};

inline StandardStream& standardError() {
    static StandardStream stream(stderr);
    return stream;
}

inline StandardStream& standardOutput() {
    static StandardStream stream(stdout);
    return stream;
}

} // namespace zeltor
