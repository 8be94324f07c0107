#pragma once

#include <fstream>
#include <string>

namespace zeltor::script {

// Opens the script file at `path` for reading into `file`; false, with errno saying why, when it
// cannot. A folder, which would open as a stream that fails at its first read, is refused here
// with EISDIR, so that it is named for what it is.
bool openScript(std::ifstream& file, const std::string& path);

} // namespace zeltor::script
