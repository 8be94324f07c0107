#pragma once

#include "script/ScriptLine.h"

#include <cstddef>
#include <streambuf>
#include <vector>

namespace zeltor::script {

// A recording that arrives a piece at a time, as the page reads a file of any size: a stream
// buffer holding only what has come and not yet been read. The page writes each piece into
// room() and says added(); the reader reads lines while readable(), which promises a whole line,
// however long the longest the reader takes, or the recording's end.
class RecordingFeed : public std::streambuf {
public:
    // A whole line of the longest kind, with the piece the reader reads past it.
    static constexpr std::size_t kMargin = kLongestLine + (std::size_t{1} << 16);

    // Room for `size` more bytes after those not yet read, which it keeps.
    char* room(std::size_t size);
    // `size` bytes of the room written; `last`: the recording ends with them.
    void added(std::size_t size, bool last);

    bool readable() const { return ended_ || unread() >= kMargin; }
    std::size_t unread() const { return static_cast<std::size_t>(egptr() - gptr()); }
    bool ended() const { return ended_; }

protected:
    int_type underflow() override;

private:
    std::vector<char> bytes_;
    bool ended_ = false;
};

} // namespace zeltor::script
