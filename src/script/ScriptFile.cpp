/*
 * Opens a script in binary mode after turning folders away.
 */
#include "script/ScriptFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zeltor::script {

bool openScript(std::ifstream& file, const std::string& path) {
    std::error_code ignored;
    // With an error code nothing is thrown: a path that cannot be examined goes on to open().
    if (std::filesystem::is_directory(path, ignored)) {
        errno = EISDIR;
        return false;
    }
    file.open(path, std::ios::binary);
    return file.is_open();
}

} // namespace zeltor::script
