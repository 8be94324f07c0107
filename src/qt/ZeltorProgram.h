#pragma once

#include "qt/CommandLine.h"

#include <QString>

namespace zeltor {

// The program from its pictures to the end of its window, in the running QApplication: reads
// the pictures from `pictureFolder`, shows frmZeltor and runs the event loop until the window
// has closed. With `options`, records the game or shows a recorded one instead.
// Returns the exit status: 0 once the window has closed (130 when Ctrl+C's SIGINT closed it,
// see EndSignals); 1 when a picture cannot be read or a replay's dump cannot be written, 2
// when the recording to show cannot be read or is none, or the recording to write cannot be
// created; each named on standard error before any window opens.
int runZeltor(const QString& pictureFolder, const LaunchOptions& options = {});

} // namespace zeltor
