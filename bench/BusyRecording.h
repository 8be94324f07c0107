#pragma once

#include "platform/KeyCodes.h"
#include "platform/RandomSource.h"
#include "script/Session.h"

#include <cstdint>
#include <string>

namespace zeltor::bench {

// A busy game of `minutes` recorded live on a virtual clock, as a player keeps it going: every
// quarter of a second an arrow or the space bar pressed, held for a while and let go, and S
// every few seconds, so that a GAME OVER starts again at once. Seeded, so every run of it is the
// same recording.
inline std::string busyRecording(int minutes, std::uint64_t seed = 2027) {
    std::string script;
    script::Session session{RandomSource(seed)};
    session.record([&](const std::string& line) { script += line + '\n'; });
    using Micros = script::Session::Micros;
    const auto ringUntil = [&](Micros until) {
        for (auto wake = session.nextWake(); wake && *wake <= until; wake = session.nextWake())
            session.ring(*wake + 300);
    };
    constexpr std::int16_t kKeys[] = {vbKeyLeft, vbKeySpace, vbKeyRight,
                                      vbKeyUp,   vbKeySpace, vbKeyDown};
    RandomSource choice(seed + 1);
    const Micros end = Micros{minutes} * 60'000'000;
    for (Micros at = 10'000, n = 0; at < end; at += 250'000, ++n) {
        ringUntil(at);
        const std::int16_t key =
            n % 16 == 0 ? vbKeyS : kKeys[static_cast<std::size_t>(choice.next() * 6)];
        session.fromPlayer(script::KeyDown{key}, at);
        ringUntil(at + 120'000);
        session.fromPlayer(script::KeyUp{key}, at + 120'000);
    }
    ringUntil(end);
    session.endRecording(end);
    return script;
}

} // namespace zeltor::bench
