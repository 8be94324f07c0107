#pragma once

#include <cstddef>
#include <pthread.h>

namespace zeltor {

// fontconfig's start, its configuration files read and its caches loaded, is the larger part of
// the instructions before the window shows, and nothing of it needs the display: begun on a
// thread of its own while Qt connects to the display, it is over (or nearly) by the time the
// first control asks for a font. Only where the program runs with fontconfig loaded, as Qt's
// font database on Linux has it; elsewhere nothing happens. The same configuration as Qt's own
// start of fontconfig would read: the default one, FONTCONFIG_FILE and the rest as the user set
// them.
class EarlyFonts {
public:
    EarlyFonts();
    ~EarlyFonts();
    EarlyFonts(const EarlyFonts&) = delete;
    EarlyFonts& operator=(const EarlyFonts&) = delete;

    // Until fontconfig has started: before anything asks Qt for a font, so that its start does
    // not run twice at once. The thread's memory goes back to the system here.
    void wait();

private:
    pthread_t thread_{};
    bool running_ = false;
    void* stack_ = nullptr;
    std::size_t stackSize_ = 0;
};

} // namespace zeltor
