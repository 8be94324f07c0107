#pragma once

#include "game/Game.h"
#include "platform/RandomSource.h"
#include "qt/DestroyedWindowWatch.h"
#include "qt/KeyPreview.h"
#include "qt/PlayField.h"
#include "qt/ReplayDrive.h"
#include "qt/SteeringKeyGuard.h"
#include "qt/TimerDrive.h"
#include "script/Recording.h"
#include "script/ScriptRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zeltor {

// frmZeltor on screen. It builds every control at its stored place for a loaded Game, and from
// then on turns each Qt event into the window's event: keys, the two clicks and the timers'
// alarms. After each event it brings the view up to date with the control model, and closes
// once the window has been unloaded. It keeps no game state of its own.
class ZeltorWindow : public QWidget {
    Q_OBJECT

public:
    explicit ZeltorWindow(RandomSource random = RandomSource::fromEntropy(),
                          SpritePictures pictures = SpritePictures::builtIn());

    frmZeltor& form() { return game_.form; }
    const frmZeltor& form() const { return game_.form; }

    // The window's timers and the real clock that drives them, for tests and measurements.
    const TimerService& timers() const { return game_.timers; }
    const TimerDrive& drive() const { return drive_; }

    // Shows the control model's current state: the boxes' texts and the play field.
    void syncView();

    // From now on writes every event that reaches the rules to `sink`, line by line, as a
    // script of the scenario runner that starts with the random source's seed; at CLOSE or when
    // the window closes, the final state. Before the window is shown.
    void record(script::ScriptRecorder::LineSink sink);

    // Shows `recording` in place of the player, from when the event loop runs: the player's
    // keys and START no longer reach the rules, CLOSE and the frame still end the program.
    // `dump` takes the window's state at each `dump` line. The random source given to the
    // window must start from the recording's seed. Before the window is shown.
    void replay(script::Recording recording, std::function<void(const std::string&)> dump);
    const ReplayDrive* replayDrive() const { return replay_.get(); }

    // The whole state as one line of JSON, as the scenario runner's dump prints it.
    std::string stateJson() const;

protected:
    // The frame's close button: the window goes at once, and no rule runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildTabOrder();

    // Raises one of the window's events, shows its outcome and sets the timer drive's alarm
    // afresh, since a handler may start, stop or re-time any timer. First the timer clock moves
    // to the real now, so that the handler's writes count from the moment of the event.
    template <typename... Params, typename... Args>
    void raise(void (frmZeltor::*handler)(Params...), Args... args) {
        if (!replay_) drive_.catchUp();
        if (recorder_) note(handler, args...);
        (game_.form.*handler)(args...);
        if (showOutcome() && !replay_) drive_.rearm();
    }

    // An event about to reach the rules, for the recording.
    void note(void (frmZeltor::*click)());
    void note(void (frmZeltor::*key)(std::int16_t, std::int16_t), std::int16_t keyCode,
              std::int16_t shift);
    // The player's own keys and START, which a replay leaves out.
    bool playerSteers() const { return !replay_; }

    // After any event: closes the window once it has been unloaded, otherwise brings the view
    // up to date. Whether the window is still open.
    bool showOutcome();

    Game game_;
    TimerDrive drive_;
    std::optional<script::ScriptRecorder> recorder_;
    std::unique_ptr<ReplayDrive> replay_;
    KeyPreview preview_;
    SteeringKeyGuard steeringGuard_;
    DestroyedWindowWatch destroyedWatch_{*this};

    // In creation order, which is also the order on screen from back to front: the labels lie
    // behind the boxes they overlap by one row.
    QLabel lblHiscore_;
    QLabel lblScore_;
    QLabel lblShipleft_;
    PlayField picture1_;
    QLineEdit txtHiscore_;
    QLineEdit txtScore_;
    QLineEdit txtShipleft_;
    QPushButton cmdStart_;
    QPushButton cmdClose_;

    // The texts the three boxes show, as the rules wrote them: high score, score, ships left.
    std::array<std::string, 3> shownTexts_;
};

} // namespace zeltor
