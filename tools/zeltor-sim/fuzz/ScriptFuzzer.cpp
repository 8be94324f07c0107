// libFuzzer entry: any bytes as a script. The runner must neither crash nor hang nor trip a
// sanitizer, and must keep its output contract: exit 0 or 2, an error only as "line N: ...",
// and each output line one dump object.
#include "script/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Twenty seconds of play per input, enough for a whole game of three crashes: a few thousand
// timer events at most, so no input takes long.
constexpr std::int64_t kClockLimitMs = 20'000;

bool isDumpLine(const std::string& line) {
    return line.starts_with("{\"time\":") && line.ends_with("}}");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    const int status = zeltor::script::ScriptRunner(kClockLimitMs).run(script, out, err);

    using zeltor::script::ScriptRunner;
    if (status == ScriptRunner::kExitDone && !err.str().empty()) std::abort();
    if (status == ScriptRunner::kExitBadScript && !err.str().starts_with("line ")) std::abort();
    if (status != ScriptRunner::kExitDone && status != ScriptRunner::kExitBadScript) std::abort();
    std::istringstream dumps(out.str());
    for (std::string line; std::getline(dumps, line);)
        if (!isDumpLine(line)) std::abort();
    return 0;
}
