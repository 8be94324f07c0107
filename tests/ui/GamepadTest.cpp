#include "ShownWindow.h"

#include "platform/KeyCodes.h"
#include "platform/PadLayouts.h"
#include "qt/Gamepad.h"
#include "qt/Gamepads.h"
#include "script/ScriptRunner.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <linux/input.h>

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zeltor::test {
namespace {

constexpr int kGenerousMs = 30'000;
constexpr Gamepad::Range kStick{-32768, 32767};

// The codes the table names are the kernel's.
static_assert(pad::kBtnSouth == BTN_SOUTH && pad::kBtnStart == BTN_START &&
              pad::kBtnTrigger == BTN_TRIGGER && pad::kBtnThumb == BTN_THUMB &&
              pad::kBtnThumb2 == BTN_THUMB2 && pad::kBtnBase2 == BTN_BASE2 &&
              pad::kBtnBase4 == BTN_BASE4 && pad::kBtnDpadUp == BTN_DPAD_UP &&
              pad::kBtnDpadDown == BTN_DPAD_DOWN && pad::kBtnDpadLeft == BTN_DPAD_LEFT &&
              pad::kBtnDpadRight == BTN_DPAD_RIGHT && pad::kAbsX == ABS_X && pad::kAbsY == ABS_Y &&
              pad::kAbsHat0X == ABS_HAT0X && pad::kAbsHat0Y == ABS_HAT0Y &&
              pad::kSynReport == SYN_REPORT && pad::kSynDropped == SYN_DROPPED);

struct Record {
    std::uint16_t type;
    std::uint16_t code;
    std::int32_t value;
};

// A virtual pad: the writing end of a pipe whose reading end the program reads as an evdev
// device's.
class VirtualPad {
public:
    VirtualPad() {
        if (::pipe2(fds_.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // The reading end, for the reader to take over.
    int reader() { return std::exchange(fds_[0], -1); }

    // The records, then the report that closes the frame.
    void send(std::vector<Record> records) {
        records.push_back({EV_SYN, SYN_REPORT, 0});
        std::string bytes;
        for (const Record& r : records) {
            input_event event{};
            event.type = r.type;
            event.code = r.code;
            event.value = r.value;
            bytes.append(reinterpret_cast<const char*>(&event), sizeof event);
        }
        writeAll(bytes);
    }
    void writeAll(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t put = ::write(fds_[1], bytes.data() + at, bytes.size() - at);
            if (put <= 0) throw std::runtime_error("the pad's pipe is shut");
            at += static_cast<std::size_t>(put);
        }
    }
    void press(std::uint16_t code, bool down) { send({{EV_KEY, code, down ? 1 : 0}}); }
    void unplug() {
        for (int& fd : fds_)
            if (fd >= 0) ::close(std::exchange(fd, -1));
    }

private:
    std::array<int, 2> fds_{-1, -1};
};

// What a pad said, in order: "+37" for a key-down of the left arrow, "-37" for its key-up.
struct Heard {
    explicit Heard(Gamepad& pad) {
        QObject::connect(&pad, &Gamepad::keyDown,
                         [this](std::int16_t code) { keys.push_back("+" + std::to_string(code)); });
        QObject::connect(&pad, &Gamepad::keyUp,
                         [this](std::int16_t code) { keys.push_back("-" + std::to_string(code)); });
        QObject::connect(&pad, &Gamepad::unplugged, [this] { unplugged = true; });
    }
    std::vector<std::string> keys;
    bool unplugged = false;
};

struct PadCase {
    const char* what;
    PadLayout layout;
    std::vector<std::vector<Record>> frames;
    std::vector<std::string> keys;
};

// Each move of a pad gives the keyboard's keys for it: the d-pad, the hat and the left stick
// past its dead zone hold the arrows, two at once on a diagonal, and let go of them when they
// come back; the fire button and Start hold Space and S where the layout puts them; the
// kernel's auto-repeat adds nothing, and records it dropped release everything until its next
// report.
TEST(UiGamepad, EachMoveGivesTheKeyboardsKeys) {
    const std::vector<PadCase> cases{
        {"the stick to the left, past the dead zone",
         pad::kStandard,
         {{{EV_ABS, ABS_X, -20000}}, {{EV_ABS, ABS_X, 0}}},
         {"+37", "-37"}},
        {"the stick within its dead zone",
         pad::kStandard,
         {{{EV_ABS, ABS_X, -16000}, {EV_ABS, ABS_Y, 16000}}, {{EV_ABS, ABS_X, 0}}},
         {}},
        {"the stick to the lower right, then straight right",
         pad::kStandard,
         {{{EV_ABS, ABS_X, 32767}, {EV_ABS, ABS_Y, 32767}}, {{EV_ABS, ABS_Y, 0}}},
         {"+39", "+40", "-40"}},
        {"the stick from left to right at once",
         pad::kStandard,
         {{{EV_ABS, ABS_X, -32768}}, {{EV_ABS, ABS_X, 32767}}},
         {"+37", "-37", "+39"}},
        {"the hat up and left, then back",
         pad::kStandard,
         {{{EV_ABS, ABS_HAT0X, -1}, {EV_ABS, ABS_HAT0Y, -1}},
          {{EV_ABS, ABS_HAT0X, 0}, {EV_ABS, ABS_HAT0Y, 0}}},
         {"+37", "+38", "-37", "-38"}},
        {"the d-pad's buttons, with the stick also held right",
         pad::kStandard,
         {{{EV_KEY, BTN_DPAD_DOWN, 1}},
          {{EV_ABS, ABS_X, 30000}},
          {{EV_KEY, BTN_DPAD_RIGHT, 1}},
          {{EV_ABS, ABS_X, 0}},
          {{EV_KEY, BTN_DPAD_RIGHT, 0}, {EV_KEY, BTN_DPAD_DOWN, 0}}},
         {"+40", "+39", "-39", "-40"}},
        {"fire and Start on a standard pad, with the kernel's repeat",
         pad::kStandard,
         {{{EV_KEY, BTN_SOUTH, 1}},
          {{EV_KEY, BTN_SOUTH, 2}},
          {{EV_KEY, BTN_START, 1}},
          {{EV_KEY, BTN_SOUTH, 0}, {EV_KEY, BTN_START, 0}},
          {{EV_KEY, BTN_TRIGGER, 1}}},
         {"+32", "+83", "-32", "-83"}},
        {"fire and Start on a DragonRise pad: its third and tenth buttons",
         pad::layoutFor(0x0079, 0x0006, false),
         {{{EV_KEY, BTN_TRIGGER, 1}, {EV_KEY, BTN_TRIGGER, 0}},
          {{EV_KEY, BTN_THUMB2, 1}},
          {{EV_KEY, BTN_BASE4, 1}},
          {{EV_KEY, BTN_THUMB2, 0}, {EV_KEY, BTN_BASE4, 0}}},
         {"+32", "+83", "-32", "-83"}},
        {"a HID joystick of no known make: its first button fires",
         pad::layoutFor(0x1234, 0x5678, false),
         {{{EV_KEY, BTN_TRIGGER, 1}}, {{EV_KEY, BTN_SOUTH, 1}}, {{EV_KEY, BTN_TRIGGER, 0}}},
         {"+32", "-32"}},
        {"records dropped: all let go, nothing counts until the next report",
         pad::kStandard,
         {{{EV_ABS, ABS_X, -32768}, {EV_KEY, BTN_SOUTH, 1}},
          {{EV_SYN, SYN_DROPPED, 0}, {EV_ABS, ABS_Y, 32767}},
          {{EV_ABS, ABS_Y, -32768}}},
         {"+37", "+32", "-37", "-32", "+38"}},
    };
    for (const PadCase& c : cases) {
        VirtualPad virtualPad;
        Gamepad pad(virtualPad.reader(), c.layout, kStick);
        Heard heard(pad);
        for (const auto& frame : c.frames)
            virtualPad.send(frame);
        pad.readReady();
        EXPECT_EQ(heard.keys, c.keys) << c.what;
        EXPECT_FALSE(heard.unplugged) << c.what;
    }
}

// A record the pipe hands over in two pieces is read whole; the stream's end (a pad pulled out)
// lets go of every key the pad held.
TEST(UiGamepad, ARecordCutInTwoCountsOnceAndTheEndReleasesEverything) {
    VirtualPad virtualPad;
    Gamepad pad(virtualPad.reader(), pad::kStandard, kStick);
    Heard heard(pad);
    input_event event{};
    event.type = EV_KEY;
    event.code = BTN_SOUTH;
    event.value = 1;
    const std::string bytes(reinterpret_cast<const char*>(&event), sizeof event);
    virtualPad.writeAll(bytes.substr(0, 5));
    pad.readReady();
    EXPECT_TRUE(heard.keys.empty());
    virtualPad.writeAll(bytes.substr(5));
    virtualPad.send({{EV_ABS, ABS_HAT0X, 1}});
    pad.readReady();
    EXPECT_EQ(heard.keys, (std::vector<std::string>{"+32", "+39"}));
    virtualPad.unplug();
    pad.readReady();
    EXPECT_EQ(heard.keys, (std::vector<std::string>{"+32", "+39", "-32", "-39"}));
    EXPECT_TRUE(heard.unplugged);
    EXPECT_TRUE(pad.held().empty());
}

// Only an evdev device is taken for a pad: a file that answers none of its questions is not.
TEST(UiGamepad, AFileThatIsNoInputDeviceIsNoPad) {
    Gamepads pads(false);
    EXPECT_FALSE(pads.open(QStringLiteral("/dev/null")));
    EXPECT_FALSE(pads.open(QStringLiteral("/no/such/device")));
    EXPECT_EQ(pads.count(), 0u);
}

class UiGamepadGame : public ShownWindow {
protected:
    void SetUp() override {
        window.record([this](const std::string& line) { script += line + "\n"; });
        ShownWindow::SetUp();
        plugIn();
    }
    void plugIn() {
        virtualPad = std::make_unique<VirtualPad>();
        window.pads().attach(virtualPad->reader(), pad::kStandard, kStick, "virtual");
    }
    const FormVariables& vars() const { return window.form().variables(); }
    const Image& ship() const { return window.form().imgShip; }

    // The stick held one way until the ship stops at a bound; again after a crash, which puts
    // the ship back at its start.
    float steerToBound(std::uint16_t axis, int value, bool horizontal) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !vars().CrushFlag; }, kGenerousMs));
            virtualPad->send({{EV_ABS, axis, value}});
            float last = -1;
            int still = 0;
            bool crashed = false;
            while (still < 3 && !crashed) {
                QTest::qWait(100);
                crashed = vars().CrushFlag;
                const float now = horizontal ? ship().Left : ship().Top;
                still = now == last ? still + 1 : 0;
                last = now;
            }
            virtualPad->send({{EV_ABS, axis, 0}});
            if (!crashed) return last;
        }
        return -1;
    }

    std::unique_ptr<VirtualPad> virtualPad;
    std::string script;
};

// A whole game with a pad alone, recorded: Start begins it, the stick takes the ship to each of
// its bounds, the fire button scores, the ship flies up among the enemies until GAME OVER, and
// Start begins the next game; a pad pulled out while it holds an arrow and the fire button
// lets go of both; the runner plays the recording to the window's own final state.
TEST_F(UiGamepadGame, APadAlonePlaysAGameAndItsRecordingReplays) {
    ASSERT_TRUE(vars().GameoverFlag);
    virtualPad->press(BTN_START, true);
    virtualPad->press(BTN_START, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vars().GameoverFlag; }, kGenerousMs));

    // The bounds the rules keep the ship within, from its start at 2880, 5040 in steps of 200.
    EXPECT_EQ(steerToBound(ABS_X, -32768, true), 80);
    EXPECT_EQ(steerToBound(ABS_X, 32767, true), 5280);
    EXPECT_EQ(steerToBound(ABS_Y, -32768, false), 40);
    EXPECT_EQ(steerToBound(ABS_Y, 32767, false), 5240);

    // Firing from low down, where every beam rises through the whole field, until a hit.
    const auto fireUntil = [&](auto done) {
        return QTest::qWaitFor(
            [&] {
                if (done()) return true;
                if (!vars().BeemFlag) {
                    virtualPad->press(BTN_SOUTH, true);
                    QTest::qWait(20);
                    virtualPad->press(BTN_SOUTH, false);
                }
                return false;
            },
            120'000);
    };
    ASSERT_TRUE(fireUntil([&] { return vars().Score > 0 || vars().GameoverFlag; }));
    const std::int16_t score = vars().Score;

    // Then up on the d-pad among the arriving enemies, firing, until the last ship is lost.
    ASSERT_TRUE(fireUntil([&] {
        if (vars().GameoverFlag) return true;
        if (!vars().CrushFlag && vars().ShipDY == 0) {
            virtualPad->press(BTN_DPAD_UP, false);
            virtualPad->press(BTN_DPAD_UP, true);
        }
        return false;
    }));
    virtualPad->press(BTN_DPAD_UP, false);
    EXPECT_GE(vars().Score, score);
    EXPECT_EQ(window.form().txtHiscore.Text, std::to_string(vars().Score));

    virtualPad->press(BTN_START, true);
    virtualPad->press(BTN_START, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vars().GameoverFlag; }, kGenerousMs));
    EXPECT_EQ(vars().Score, 0);
    EXPECT_EQ(vars().Shipleft, 3);

    // Pulled out mid-game, holding left and fire: the ship stops, and both keys are let go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vars().CrushFlag; }, kGenerousMs));
    virtualPad->send({{EV_ABS, ABS_X, -32768}, {EV_KEY, BTN_SOUTH, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return vars().ShipDX == -200; }, kGenerousMs));
    const std::size_t unplugged = script.size();
    virtualPad->unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.pads().count() == 0; }, kGenerousMs));
    EXPECT_EQ(vars().ShipDX, 0);
    const std::string after = script.substr(unplugged);
    EXPECT_NE(after.find("keyup 37\n"), std::string::npos) << after;
    EXPECT_NE(after.find("keyup 32\n"), std::string::npos) << after;

    // Another pad plugged in later plays on.
    plugIn();
    virtualPad->send({{EV_ABS, ABS_HAT0X, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return vars().ShipDX == 200; }, kGenerousMs));
    virtualPad->send({{EV_ABS, ABS_HAT0X, 0}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return vars().ShipDX == 0; }, kGenerousMs));

    QTest::mouseClick(&control<QPushButton>("cmdClose"), Qt::LeftButton);
    ASSERT_FALSE(window.isVisible());
    const std::size_t comment = script.rfind("\ndump\n# {");
    ASSERT_NE(comment, std::string::npos) << script;
    const std::size_t json = comment + 8;
    const std::string recorded = script.substr(json, script.find('\n', json) - json);
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(script::ScriptRunner().run(in, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), recorded + "\n");
}

} // namespace
} // namespace zeltor::test
