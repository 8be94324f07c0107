#pragma once

#include "game/Game.h"
#include "platform/RandomSource.h"
#include "qt/DestroyedWindowWatch.h"
#include "qt/KeyPreview.h"
#include "qt/LockedBox.h"
#include "qt/PlayField.h"
#include "qt/ReplayDrive.h"
#include "qt/SteeringKeyGuard.h"
#include "qt/TimerDrive.h"
#include "script/Command.h"
#include "script/ScriptRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace zeltor {

// frmZeltor on screen. It builds every control at its stored place for a loaded Game, and from
// then on turns each Qt event into a command for the rules: keys and the two clicks from the
// player, the serves of the timer drive as the clock's advances and stalls. Every command, from
// whichever source, takes one way in (play): written down when the game is recorded, run on the
// game, and the view brought up to date with the control model; the window closes once it has
// been unloaded. It keeps no game state of its own.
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

    // From now on writes every command that reaches the rules to `sink`, line by line, as a
    // script of the scenario runner that starts with the random source's seed; at CLOSE or when
    // the window closes, the final state. Before the window is shown.
    void record(script::ScriptRecorder::LineSink sink);

    // Shows the recording in place of the player, from when the event loop runs: the player's
    // keys and START no longer reach the rules, CLOSE and the frame still end the program.
    // `recording` has been checked (script::checkRecording) and is read again as the replay
    // goes; `dump` takes the window's state at each `dump` line. The random source given to the
    // window must start from the recording's seed. Before the window is shown.
    void replay(std::unique_ptr<std::istream> recording,
                std::function<void(const std::string&)> dump);
    const ReplayDrive* replayDrive() const { return replay_.get(); }

    // The whole state as one line of JSON, as the scenario runner's dump prints it.
    std::string stateJson() const;

    // The font of the score column on a screen of that device pixel ratio: the score font, sized
    // down where a stand-in face would spill out of a label.
    QFont scoreFont(qreal ratio) const;

protected:
    // The frame's close button: the window goes at once, and no rule runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildTabOrder();
    void fitScoreFont();

    // The one way in for every command: to the recording, if any, then to the rules; then the
    // outcome shows. Whether the window is still open.
    bool play(const script::Command& command);
    // play() without the outcome: to the recording, then to the rules.
    void run(const script::Command& command);
    // A key or click of the player, which the pace lets in (or not).
    void fromPlayer(const script::Command& command) { fromPlayer_(command); }

    // After any event: closes the window once it has been unloaded, otherwise brings the view
    // up to date. Whether the window is still open.
    bool showOutcome();

    Game game_;
    TimerDrive drive_;
    std::unique_ptr<ReplayDrive> replay_;
    std::unique_ptr<script::ScriptRecorder> recorder_;
    // What the pace does with the player's commands, and how it stops as the window closes:
    // live, the timer drive catches up with the real clock first and sets its alarm after; a
    // replay lets CLOSE alone in.
    std::function<void(const script::Command&)> fromPlayer_;
    std::function<void()> stopPace_;
    // Who hears of each command before it runs, and of the window closing: a recording.
    std::function<void(const script::Command&)> applying_;
    std::function<void()> closing_;
    KeyPreview preview_;
    SteeringKeyGuard steeringGuard_;
    DestroyedWindowWatch destroyedWatch_{*this};

    // In creation order, which is also the order on screen from back to front: the labels lie
    // behind the boxes they overlap by one row.
    QLabel lblHiscore_;
    QLabel lblScore_;
    QLabel lblShipleft_;
    PlayField picture1_;
    LockedBox txtHiscore_;
    LockedBox txtScore_;
    LockedBox txtShipleft_;
    QPushButton cmdStart_;
    QPushButton cmdClose_;

    // The texts the three boxes show, as the rules wrote them: high score, score, ships left.
    std::array<std::string, 3> shownTexts_;
};

} // namespace zeltor
