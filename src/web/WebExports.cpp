// The functions the page calls, in C linkage: one run of Zeltor at a time, its state read back
// as numbers and text. The page's clock comes in as microseconds in a double, which holds them
// exactly for far longer than any page stays open.
#include "form/WindowDesign.h"
#include "script/JsonWriter.h"
#include "script/Quoted.h"
#include "script/RecordingReader.h"
#include "script/ReplayClock.h"
#include "script/ScriptError.h"
#include "script/Session.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zeltor::script::Session;

// The run, with what its sinks have taken: the recording it makes, the states at the dump lines
// of the recording it replays.
std::unique_ptr<Session> session;
std::string recording;
std::vector<std::string> dumps;
// What the last call that returns text returned; it stays until the next such call.
std::string returned;

const char* give(std::string text) {
    returned = std::move(text);
    return returned.c_str();
}

Session::Micros micros(double now) {
    return static_cast<Session::Micros>(std::llround(now));
}

// A new run in place of the last one, its sinks emptied.
Session& fresh(std::uint64_t seed) {
    session.reset();
    recording.clear();
    dumps.clear();
    session = std::make_unique<Session>(zeltor::RandomSource(seed));
    return *session;
}

void control(zeltor::script::JsonWriter& json, const char* name, const char* kind,
             const zeltor::design::Control& stored, const std::string& text) {
    json.beginObject();
    json.key("name");
    json.string(name);
    json.key("kind");
    json.string(kind);
    const auto& place = stored.place;
    for (const auto& [key, twips] :
         {std::pair{"left", place.left}, std::pair{"top", place.top},
          std::pair{"width", place.width}, std::pair{"height", place.height}}) {
        json.key(key);
        json.number(twips / zeltor::kTwipsPerPixel);
    }
    json.key("tabIndex");
    json.number(stored.tabIndex);
    json.key("text");
    json.string(text);
    json.endObject();
}

} // namespace

extern "C" {

// The window's stored description, in pixels, for the page to build its controls from: the
// client area, the caption, the controls with their kinds, places, tab indexes and texts, and
// the play field's border and notice.
EMSCRIPTEN_KEEPALIVE const char* zeltor_design() {
    namespace design = zeltor::design;
    zeltor::TimerService timers;
    zeltor::RandomSource random;
    const zeltor::frmZeltor form(timers, random);
    zeltor::script::JsonWriter json;
    json.beginObject();
    json.key("caption");
    json.string(design::kCaption);
    json.key("width");
    json.number(design::kClientWidth / zeltor::kTwipsPerPixel);
    json.key("height");
    json.number(design::kClientHeight / zeltor::kTwipsPerPixel);
    json.key("border");
    json.number(design::kPicture1BorderPixels);
    json.key("scoreFont");
    json.beginObject();
    json.key("family");
    json.string(design::kScoreFontFamily);
    json.key("points");
    json.number(design::kScoreFontPoints);
    json.key("weight");
    json.number(design::kScoreFontWeight);
    json.endObject();
    json.key("noticeFont");
    json.beginObject();
    json.key("points");
    json.number(design::kNoticeFontPoints);
    json.key("weight");
    json.number(design::kNoticeFontWeight);
    json.endObject();
    json.key("controls");
    json.beginArray();
    control(json, "Picture1", "picture", design::Picture1, "");
    control(json, "lblHiscore", "label", design::lblHiscore, form.lblHiscore.Caption);
    control(json, "txtHiscore", "text", design::txtHiscore, form.txtHiscore.Text);
    control(json, "lblScore", "label", design::lblScore, form.lblScore.Caption);
    control(json, "txtScore", "text", design::txtScore, form.txtScore.Text);
    control(json, "lblShipleft", "label", design::lblShipleft, form.lblShipleft.Caption);
    control(json, "txtShipleft", "text", design::txtShipleft, form.txtShipleft.Text);
    control(json, "cmdStart", "button", design::cmdStart, form.cmdStart.Caption);
    control(json, "cmdClose", "button", design::cmdClose, form.cmdClose.Caption);
    control(json, "lblGameover", "notice", design::lblGameover, form.lblGameover.Caption);
    json.endArray();
    json.endObject();
    return give(json.text());
}

// A new run for the player, its random source seeded with the two halves of `seed`, recorded
// from its start.
EMSCRIPTEN_KEEPALIVE void zeltor_play(std::uint32_t seedLow, std::uint32_t seedHigh) {
    fresh(std::uint64_t{seedHigh} << 32 | seedLow).record([](const std::string& line) {
        recording += line;
        recording += '\n';
    });
}

// A new run that shows the recording of `length` bytes at `bytes`, every byte as the file holds
// it, read by the runner's reader; the page's clock starts again at 0 with it. "" when it reads,
// else the runner's message about the file it calls `name`: "NAME:N: what is wrong". The run
// before it goes on when it is refused.
EMSCRIPTEN_KEEPALIVE const char* zeltor_replay(const char* bytes, std::size_t length,
                                               const char* name) {
    auto file = std::make_unique<std::istringstream>(std::string(bytes, length));
    zeltor::script::CheckedRecording checked;
    try {
        checked = zeltor::script::checkedRecording(*file);
    } catch (const zeltor::script::ScriptError& error) {
        return give(zeltor::script::printable(error.in(name)));
    }
    file->clear();
    file->seekg(0);
    fresh(checked.seed)
        .replay(
            std::move(file), [](const std::string& state) { dumps.push_back(state); }, 0,
            checked.length);
    return give("");
}

EMSCRIPTEN_KEEPALIVE void zeltor_quit() {
    session.reset();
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

EMSCRIPTEN_KEEPALIVE void zeltor_ring(double now) {
    if (session) session->ring(micros(now));
}

// When the page is next to ring, in microseconds of its clock; -1 for never.
EMSCRIPTEN_KEEPALIVE double zeltor_wake() {
    if (!session) return -1;
    const auto wake = session->nextWake();
    return wake ? static_cast<double>(*wake) : -1;
}

// The play field as the page paints it: whether the run has ended and whether the notice
// shows, then each sprite from back to front as visible, left and top in pixels of the inner
// area: imgShip, imgBeem, imgEnemy(0) to (4), imgEnemyBom, imgShipBom. The notice lies between
// the enemies and the two explosions.
EMSCRIPTEN_KEEPALIVE const std::int32_t* zeltor_view() {
    static std::array<std::int32_t, 2 + 9 * 3> view{};
    view.fill(0);
    if (!session) {
        view[0] = 1;
        return view.data();
    }
    const zeltor::frmZeltor& form = session->form();
    view[0] = session->unloaded() ? 1 : 0;
    view[1] = form.lblGameover.Visible ? 1 : 0;
    std::size_t at = 2;
    const auto sprite = [&](const zeltor::Image& image) {
        view[at++] = image.Visible ? 1 : 0;
        view[at++] = zeltor::twipsToPixels(image.Left);
        view[at++] = zeltor::twipsToPixels(image.Top);
    };
    sprite(form.imgShip);
    sprite(form.imgBeem);
    for (const zeltor::Image& enemy : form.imgEnemy)
        sprite(enemy);
    sprite(form.imgEnemyBom);
    sprite(form.imgShipBom);
    return view.data();
}

// The three boxes' texts: 0 the high score, 1 the score, 2 the ships left.
EMSCRIPTEN_KEEPALIVE const char* zeltor_text(int box) {
    if (!session) return give("");
    const zeltor::frmZeltor& form = session->form();
    return give(box == 0   ? form.txtHiscore.Text
                : box == 1 ? form.txtScore.Text
                           : form.txtShipleft.Text);
}

EMSCRIPTEN_KEEPALIVE const char* zeltor_state() {
    return give(session ? session->stateJson() : "");
}

EMSCRIPTEN_KEEPALIVE int zeltor_replaying() {
    return session && session->replaying() ? 1 : 0;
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
