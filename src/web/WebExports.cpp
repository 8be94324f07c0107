// The functions the page calls, in C linkage: one run of Zeltor at a time, its state read back
// as numbers and text. The page's clock comes in as microseconds in a double, which holds them
// exactly for far longer than any page stays open.
#include "form/WindowDesign.h"
#include "script/JsonWriter.h"
#include "script/RecordingReader.h"
#include "script/ScriptError.h"
#include "web/RecordingFeed.h"
#include "web/WebSession.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using zeltor::web::RecordingFeed;
using zeltor::web::WebSession;

std::unique_ptr<WebSession> session;

// A recording the page reads a piece at a time: first checked through on a feed of its own,
// then, once it reads, fed again from its start to the replay's session.
struct Check {
    std::unique_ptr<RecordingFeed> feed = std::make_unique<RecordingFeed>();
    std::istream stream{feed.get()};
    std::unique_ptr<zeltor::script::RecordingReader> reader;
};
std::unique_ptr<Check> check;
std::uint64_t checkedSeed = 0;
std::string checkError;
std::unique_ptr<RecordingFeed> nextReplay;

// The feed the page fills: 0 the check's, 1 the replay's about to start, 2 the running
// replay's; none when there is no such feed.
RecordingFeed* feedOf(int which) {
    if (which == 0) return check ? check->feed.get() : nullptr;
    if (which == 1) return nextReplay.get();
    return session ? session->feed() : nullptr;
}
// What the last call that returns text returned; it stays until the next such call.
std::string returned;

const char* give(std::string text) {
    returned = std::move(text);
    return returned.c_str();
}

WebSession::Micros micros(double now) {
    return static_cast<WebSession::Micros>(std::llround(now));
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

// A new run for the player, its random source seeded with the two halves of `seed`.
EMSCRIPTEN_KEEPALIVE void zeltor_play(std::uint32_t seedLow, std::uint32_t seedHigh) {
    session = std::make_unique<WebSession>(std::uint64_t{seedHigh} << 32 | seedLow);
}

// A recording a piece at a time. zeltor_check_open starts checking one; the page writes each
// piece into zeltor_feed_room and says zeltor_feed_added, and zeltor_check reads what came:
// 0 for more, 1 once the whole recording reads, 2 once a line does not (zeltor_check_error says
// why). Then zeltor_replay_open takes the pieces again from the start, and zeltor_replay starts
// the replay once the first have come; the page goes on feeding it while zeltor_feed_wanted.
// Each call of zeltor_check reads at most a quarter of a megabyte, a few milliseconds' work,
// so that the page stays responsive whatever the file's size.
EMSCRIPTEN_KEEPALIVE void zeltor_check_open() {
    check = std::make_unique<Check>();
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
            if (!check->feed->readable()) return 0;
            check->reader = std::make_unique<zeltor::script::RecordingReader>(check->stream);
        }
        const std::size_t before = check->feed->unread();
        constexpr std::size_t kStep = std::size_t{1} << 18;
        while (check->feed->readable() && before - check->feed->unread() < kStep) {
            if (!check->reader->next()) {
                checkedSeed = check->reader->seed();
                check.reset();
                return 1;
            }
        }
    } catch (const zeltor::script::ScriptError& error) {
        checkError = error.what();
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

// The checked recording shown in a new run; "" when it starts, else the reader's message (the
// file changed since it was checked).
EMSCRIPTEN_KEEPALIVE const char* zeltor_replay() {
    if (!nextReplay) return give("no recording was checked");
    try {
        session = std::make_unique<WebSession>(std::move(nextReplay), checkedSeed);
    } catch (const zeltor::script::ScriptError& error) {
        return give(error.what());
    }
    return give("");
}

EMSCRIPTEN_KEEPALIVE void zeltor_quit() {
    session.reset();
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

// "" when the alarm was served, else why the replay cannot go on (its file changed).
EMSCRIPTEN_KEEPALIVE const char* zeltor_ring(double now) {
    try {
        if (session) session->ring(micros(now));
    } catch (const zeltor::script::ScriptError& error) {
        return give(error.what());
    }
    return give("");
}

// When the page is next to ring, in microseconds of its clock; -1 for never.
EMSCRIPTEN_KEEPALIVE double zeltor_wake() {
    if (!session) return -1;
    const auto wake = session->wakeTime();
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

EMSCRIPTEN_KEEPALIVE int zeltor_dump_count() {
    return session ? static_cast<int>(session->dumps().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* zeltor_dump(int index) {
    return give(session ? session->dumps().at(static_cast<std::size_t>(index)) : "");
}

// The recording so far; with `end`, ended first with the final state at `now`.
EMSCRIPTEN_KEEPALIVE const char* zeltor_recording(int end, double now) {
    if (!session) return give("");
    if (end) session->endRecording(micros(now));
    return give(session->recording());
}

} // extern "C"
