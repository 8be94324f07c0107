/*
 * Keeps the unread bytes at the front of one vector and points the stream's get area at them.
 */
#include "script/RecordingFeed.h"

#include <cstring>

namespace zeltor::script {

char* RecordingFeed::room(std::size_t size) {
    const std::size_t kept = unread();
    // Must come before the resize, which may reallocate and leave gptr() dangling.
    if (kept) std::memmove(bytes_.data(), gptr(), kept);
    bytes_.resize(kept + size);
    setg(bytes_.data(), bytes_.data(), bytes_.data() + kept);
    return bytes_.data() + kept;
}

void RecordingFeed::added(std::size_t size, bool last) {
    setg(eback(), gptr(), egptr() + size);
    ended_ = ended_ || last;
}

RecordingFeed::int_type RecordingFeed::underflow() {
    return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

} // namespace zeltor::script
