#pragma once

#include "qt/CommandLine.h"

#include <QString>

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>

namespace zeltor {

// What the options ask of the files, settled before anything needs a display.
struct Launch {
    LaunchOptions options;
    // With --replay: the recording, checked through and ready to be read again from its start.
    std::unique_ptr<std::istream> replay;
    std::uint64_t seed = 0;
};

// Checks the files the options name: reads the recording to show through, and refuses an
// existing file to record to without --force. Nothing, with what is wrong on standard error
// ("zeltor: FILE:LINE: what is wrong" for a recording that is refused), when one will not do:
// the program then ends with exit status 2.
std::optional<Launch> prepareLaunch(const LaunchOptions& options);

// The program from its pictures to the end of its window, in the running QApplication: reads
// the pictures from `pictureFolder`, shows frmZeltor and runs the event loop until the window
// has closed. With the options of `launch`, records the game or shows a recorded one instead.
// Returns the exit status: 0 once the window has closed (130 when Ctrl+C's SIGINT closed it,
// see EndSignals); 1 when a picture cannot be read, 2 when the recording to write cannot be
// created; each named on standard error before any window opens. 1 too when a replay's dump
// cannot be written, and 2 when the recording shown no longer reads as it did when checked.
int runZeltor(const QString& pictureFolder, Launch launch = {});

} // namespace zeltor
