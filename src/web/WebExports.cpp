// The functions the page calls, in C linkage: one run of Zeltor at a time, its state read back
// as numbers and text. The page's clock comes in as microseconds in a double, which holds them
// exactly for far longer than any page stays open.
#include "form/WindowDesign.h"
#include "game/Game.h"
#include "platform/KeyCodes.h"
#include "platform/VirtualKeys.h"
#include "script/Apply.h"
#include "script/JsonWriter.h"
#include "script/Quoted.h"
#include "script/RecordingFeed.h"
#include "script/RecordingReader.h"
#include "script/ReplayClock.h"
#include "script/ScriptError.h"
#include "script/Session.h"
#include "script/StateCheck.h"
#include "web/DesignJson.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using zeltor::script::RecordingFeed;
using zeltor::script::Session;

// The run, with what its sinks have taken: the recording it makes, the states at the dump lines
// of the recording it replays, and the pieces of that recording still to be read (the session's
// stream reads them, so they go after the session).
std::unique_ptr<Session> session;
std::unique_ptr<RecordingFeed> replayFeed;
std::string recording;
std::vector<std::string> dumps;

// A recording the page reads a piece at a time: first checked through on a feed of its own, its
// game played along as checkRecording plays it, then, once it reads, fed again from its start to
// the replay's run.
struct Check {
    RecordingFeed feed;
    std::istream stream{&feed};
    std::unique_ptr<zeltor::script::RecordingReader> reader;
    std::unique_ptr<zeltor::Game> game;
};
std::unique_ptr<Check> check;
// The file's name, as the messages about it say it.
std::string fileName;
std::uint64_t checkedSeed = 0;
// The checked recording's length on its clock.
Session::Micros checkedLength = 0;
std::string checkError;
std::unique_ptr<RecordingFeed> nextReplay;

// The feed the page fills: 0 the check's, 1 the replay's about to start, 2 the running
// replay's; none when there is no such feed.
RecordingFeed* feedOf(int which) {
    if (which == 0) return check ? &check->feed : nullptr;
    if (which == 1) return nextReplay.get();
    return session && session->replaying() ? replayFeed.get() : nullptr;
}
// What the last call that returns text returned; it stays until the next such call.
std::string returned;

const char* give(std::string text) {
    returned = std::move(text);
    return returned.c_str();
}

Session::Micros micros(double now) {
    return static_cast<Session::Micros>(std::llround(now));
}

// The boxes' texts as zeltor_texts_changed last told them, all empty for a new run (the page
// empties its boxes when it begins one).
std::vector<std::string> toldTexts;

// A new run in place of the last one, its sinks emptied.
Session& fresh(std::uint64_t seed) {
    session.reset();
    replayFeed.reset();
    recording.clear();
    dumps.clear();
    toldTexts.clear();
    session = std::make_unique<Session>(zeltor::RandomSource(seed));
    return *session;
}

const std::string& boxText(std::size_t box) {
    static const std::string none;
    return session ? session->form().textBoxNamed(zeltor::web::textBoxes().at(box)->name)->Text
                   : none;
}

} // namespace

extern "C" {

// A new run for the player, its random source seeded with the two halves of `seed`, recorded
// from its start.
EMSCRIPTEN_KEEPALIVE void zeltor_play(std::uint32_t seedLow, std::uint32_t seedHigh) {
    fresh(std::uint64_t{seedHigh} << 32 | seedLow).record([](const std::string& line) {
        recording += line;
        recording += '\n';
    });
}

// A recording a piece at a time, every byte as the file holds it, read by the runner's reader.
// zeltor_check_open starts checking the file it calls `name`; the page writes each piece into
// zeltor_feed_room and says zeltor_feed_added, and zeltor_check reads what came: 0 for more, 1
// once the whole recording reads, 2 once a line does not (zeltor_check_error gives the runner's
// "NAME:N: what is wrong"). Then zeltor_replay_open takes the pieces again from the start, and
// zeltor_replay starts the replay once the first have come, the page's clock again at 0 with
// it; the page goes on feeding it while zeltor_feed_wanted. The run before goes on until then,
// and when the file is refused. Each call of zeltor_check reads at most a quarter of a
// megabyte, a few milliseconds' work, so that the page stays responsive whatever the size.
EMSCRIPTEN_KEEPALIVE void zeltor_check_open(const char* name) {
    check = std::make_unique<Check>();
    fileName = name;
    nextReplay.reset();
}

EMSCRIPTEN_KEEPALIVE char* zeltor_feed_room(int which, int size) {
    RecordingFeed* feed = feedOf(which);
    return feed ? feed->room(static_cast<std::size_t>(size)) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void zeltor_feed_added(int which, int size, int last) {
    if (RecordingFeed* feed = feedOf(which)) feed->added(static_cast<std::size_t>(size), last != 0);
}

// Whether a feed wants another piece: it holds less than two whole lines of the longest kind,
// so that each piece is read while the one before is still at hand.
EMSCRIPTEN_KEEPALIVE int zeltor_feed_wanted(int which) {
    const RecordingFeed* feed = feedOf(which);
    return feed && !feed->ended() && feed->unread() < 2 * RecordingFeed::kMargin ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int zeltor_feed_readable(int which) {
    const RecordingFeed* feed = feedOf(which);
    return feed && feed->readable() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int zeltor_check() {
    if (!check) return 2;
    try {
        if (!check->reader) {
            if (!check->feed.readable()) return 0;
            check->reader = std::make_unique<zeltor::script::RecordingReader>(check->stream);
            check->game =
                std::make_unique<zeltor::Game>(zeltor::RandomSource(check->reader->seed()));
        }
        // A step of the check holds the page up a few milliseconds at most, however fast the
        // machine and however far the browser has compiled the core: it stops at the first
        // command past its time.
        constexpr double kStepMs = 8;
        constexpr unsigned kCommandsBetweenLooks = 64;
        const double until = emscripten_get_now() + kStepMs;
        unsigned commands = 0;
        while (check->feed.readable()) {
            if (++commands % kCommandsBetweenLooks == 0 && emscripten_get_now() >= until) break;
            const auto command = check->reader->next();
            if (!command) {
                checkedSeed = check->reader->seed();
                checkedLength = check->game->timers.now();
                check.reset();
                return 1;
            }
            try {
                zeltor::script::apply(*check->game, *command);
            } catch (const zeltor::script::StateMismatch&) {
                throw zeltor::script::mismatchAt(check->reader->lineNumber());
            }
        }
    } catch (const zeltor::script::ScriptError& error) {
        checkError = zeltor::script::printable(error.in(fileName));
        check.reset();
        return 2;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* zeltor_check_error() {
    return give(checkError);
}

EMSCRIPTEN_KEEPALIVE void zeltor_replay_open() {
    nextReplay = std::make_unique<RecordingFeed>();
}

// The checked recording shown in a new run, its pieces from zeltor_replay_open on: a file too
// large to hold, which the viewer seeks forward only.
EMSCRIPTEN_KEEPALIVE void zeltor_replay() {
    if (!nextReplay) return;
    Session& run = fresh(checkedSeed);
    replayFeed = std::move(nextReplay);
    RecordingFeed* feed = replayFeed.get();
    run.replay(
        std::make_unique<std::istream>(feed),
        [](const std::string& state) { dumps.push_back(state); }, 0, checkedLength,
        [feed] { return feed->readable(); });
}

// The checked recording shown in a new run from its `length` bytes at `bytes`, held whole: the
// viewer seeks it anywhere. For a file of a size the page holds.
EMSCRIPTEN_KEEPALIVE void zeltor_replay_held(const char* bytes, std::size_t length) {
    fresh(checkedSeed)
        .replay(
            std::make_unique<std::istringstream>(std::string(bytes, length)),
            [](const std::string& state) { dumps.push_back(state); }, 0, checkedLength);
}

EMSCRIPTEN_KEEPALIVE void zeltor_quit() {
    session.reset();
    replayFeed.reset();
    recording.clear();
    dumps.clear();
}

EMSCRIPTEN_KEEPALIVE void zeltor_key(int down, int code, double now) {
    if (!session) return;
    const auto key = static_cast<std::int16_t>(code);
    session->fromPlayer(down ? zeltor::script::Command{zeltor::script::KeyDown{key}}
                             : zeltor::script::Command{zeltor::script::KeyUp{key}},
                        micros(now));
}

EMSCRIPTEN_KEEPALIVE void zeltor_click(int close, double now) {
    if (!session) return;
    using zeltor::script::Button;
    session->fromPlayer(zeltor::script::Click{close ? Button::Close : Button::Start}, micros(now));
}

// "" when the alarm was served, else why the replay cannot go on, in the runner's words about
// its file (it changed since it was checked).
EMSCRIPTEN_KEEPALIVE const char* zeltor_ring(double now) {
    try {
        if (session) session->ring(micros(now));
    } catch (const zeltor::script::ScriptError& error) {
        return give(zeltor::script::printable(error.in(fileName)));
    }
    return give("");
}

// When the page is next to ring, in microseconds of its clock; -1 for never.
EMSCRIPTEN_KEEPALIVE double zeltor_wake() {
    if (!session) return -1;
    const auto wake = session->nextWake();
    return wake ? static_cast<double>(*wake) : -1;
}

// The play field as the page paints it: whether the run has ended and whether the notice
// shows, then each sprite of the design's layers, back to front without the notice, as visible,
// left and top in pixels of the inner area.
EMSCRIPTEN_KEEPALIVE const std::int32_t* zeltor_view() {
    static std::array<std::int32_t, 2 + (zeltor::design::kPlayFieldLayers.size() - 1) * 3> view{};
    view.fill(0);
    if (!session) {
        view[0] = 1;
        return view.data();
    }
    const zeltor::frmZeltor& form = session->form();
    view[0] = session->unloaded() ? 1 : 0;
    view[1] = form.lblGameover.Visible ? 1 : 0;
    std::size_t at = 2;
    for (std::size_t i = 0; i < zeltor::design::kPlayFieldLayers.size(); ++i) {
        const zeltor::Image* image = form.layerImage(i);
        if (!image) continue;
        view[at++] = image->Visible ? 1 : 0;
        view[at++] = zeltor::twipsToPixels(image->Left);
        view[at++] = zeltor::twipsToPixels(image->Top);
    }
    return view.data();
}

// The text of the box `box` of the design's "boxes".
EMSCRIPTEN_KEEPALIVE const char* zeltor_text(int box) {
    return give(boxText(static_cast<std::size_t>(box)));
}

// Which of the design's "boxes" have a text other than at the last call, one bit each (box 0
// the lowest): the page reads only those after an event, and none at most alarms.
EMSCRIPTEN_KEEPALIVE int zeltor_texts_changed() {
    toldTexts.resize(zeltor::web::textBoxes().size());
    int changed = 0;
    for (std::size_t box = 0; box < toldTexts.size(); ++box) {
        const std::string& now = boxText(box);
        if (now == toldTexts[box]) continue;
        toldTexts[box] = now;
        changed |= 1 << box;
    }
    return changed;
}

EMSCRIPTEN_KEEPALIVE const char* zeltor_state() {
    return give(session ? session->stateJson() : "");
}

EMSCRIPTEN_KEEPALIVE int zeltor_replaying() {
    return session && session->replaying() ? 1 : 0;
}

// Whether the replay's viewer has anything to show: a replay is shown, running or ended.
EMSCRIPTEN_KEEPALIVE int zeltor_replay_shown() {
    return session && session->replayShown() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int zeltor_replay_finished() {
    return session && session->replayFinished() ? 1 : 0;
}

// The replay's viewer, while a replay is shown: 0 pause, 1 resume, 2 step, 3 the speed `value`,
// 4 a seek to `value` microseconds of the replay; each does nothing at any other time. "" or,
// at a line of the recording that no longer reads as it did, the runner's message about it.
EMSCRIPTEN_KEEPALIVE const char* zeltor_view_replay(int action, double value, double now) {
    if (!session) return give("");
    try {
        switch (action) {
        case 0:
            session->pauseReplay(micros(now));
            break;
        case 1:
            session->resumeReplay(micros(now));
            break;
        case 2:
            session->stepReplay(micros(now));
            break;
        case 3:
            session->setReplaySpeed(static_cast<int>(value), micros(now));
            break;
        default:
            session->seekReplay(micros(value), micros(now));
            break;
        }
    } catch (const zeltor::script::ScriptError& error) {
        return give(zeltor::script::printable(error.in("the recording")));
    }
    return give("");
}

// Where the replay stands at `now`, for the viewer's controls: {"shown", "paused", "speed",
// "reached" and "length" in microseconds, "text" as the desktop's title says it}.
EMSCRIPTEN_KEEPALIVE const char* zeltor_replay_status(double now) {
    zeltor::script::JsonWriter json;
    json.beginObject();
    const bool shown = session && session->replayShown();
    json.key("shown");
    json.boolean(shown);
    if (shown) {
        const auto reached = session->replayReached(micros(now));
        json.key("paused");
        json.boolean(session->replayPaused());
        json.key("speed");
        json.number(session->replaySpeed());
        json.key("reached");
        json.number(static_cast<double>(reached));
        json.key("length");
        json.number(static_cast<double>(session->replayLength()));
        json.key("text");
        json.string(zeltor::script::describeReplay(reached, session->replayLength(),
                                                   session->replaySpeed(), session->replayPaused(),
                                                   session->replayFinished()));
    }
    json.endObject();
    return give(json.text());
}

EMSCRIPTEN_KEEPALIVE int zeltor_dump_count() {
    return static_cast<int>(dumps.size());
}

EMSCRIPTEN_KEEPALIVE const char* zeltor_dump(int index) {
    return give(dumps.at(static_cast<std::size_t>(index)));
}

// The recording so far; with `end`, ended first with the final state at `now`.
EMSCRIPTEN_KEEPALIVE const char* zeltor_recording(int end, double now) {
    if (!session) return give("");
    if (end) session->endRecording(micros(now));
    return give(recording);
}

} // extern "C"
