#pragma once

#include <QString>

namespace zeltor {

// The program from its pictures to the end of its window, in the running QApplication: reads
// the pictures from `pictureFolder`, shows frmZeltor and runs the event loop until the window
// has closed. Returns the exit status: 0 once the window has closed, 1 when a picture cannot
// be read, which it names on standard error before any window opens.
int runZeltor(const QString& pictureFolder);

} // namespace zeltor
