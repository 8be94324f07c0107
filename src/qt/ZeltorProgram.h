#pragma once

#include "platform/TimerService.h"
#include "qt/CommandLine.h"
#include "qt/RecordingFile.h"

#include <QString>

#include <cstdint>
#include <istream>
#include <memory>
#include <variant>

namespace zeltor {

// What the options ask of the files, settled before anything needs a display.
struct Launch {
    LaunchOptions options;
    // With --replay: the recording, checked through and ready to be read again from its start.
    std::unique_ptr<std::istream> replay;
    std::uint64_t seed = 0;
    // With --record: the file, made and locked before anything needs a display.
    std::unique_ptr<RecordingFile> recording;
    // Its length on its clock, as the check found it.
    TimerService::Micros length = 0;
};

// Checks the files the options name: plays the recording to show through, and makes the file
// to record to (refusing an existing one without --force, or one another recorder holds). When
// one will not do, the exit status the program then ends with, with what is wrong on standard
// error ("zeltor: FILE:LINE: what is wrong" for a recording that is refused): 2, or 3 for a
// recording whose game no longer matches it. A signal that asks the program to end
// (EndSignals) cuts the check of a long recording short: 2 then, and nothing said.
std::variant<Launch, int> prepareLaunch(const LaunchOptions& options);

// The program from its pictures to the end of its window, in the running QApplication: reads
// the pictures from `pictureFolder`, shows frmZeltor and runs the event loop until the window
// has closed. With the options of `launch`, records the game or shows a recorded one instead.
// Returns the exit status: 0 once the window has closed (130 when Ctrl+C's SIGINT closed it,
// see EndSignals); 1 when a picture cannot be read, named on standard error before any window
// opens. 1 too when a replay's dump cannot be written, and 2 when the recording shown no longer
// reads as it did when checked. A signal that came before the window was made ends the program
// without one, and the file to record to, still empty, is removed again.
int runZeltor(const QString& pictureFolder, Launch launch = {});

} // namespace zeltor
