/*
 * Hashes the dump byte by byte; the unsigned cast keeps bytes above 127 from sign-extending.
 */
#include "script/StateCheck.h"

namespace zeltor::script {

std::uint32_t stateCheck(std::string_view stateJson) {
    std::uint32_t hash = 2166136261U;
    for (const char c : stateJson) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    }
    return hash;
}

} // namespace zeltor::script
