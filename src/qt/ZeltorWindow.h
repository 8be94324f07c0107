#pragma once

#include "platform/RandomSource.h"
#include "qt/DestroyedWindowWatch.h"
#include "qt/Gamepads.h"
#include "qt/KeyPreview.h"
#include "qt/LockedBox.h"
#include "qt/PlayField.h"
#include "qt/ReplayKeys.h"
#include "qt/SteeringKeyGuard.h"
#include "script/Command.h"
#include "script/Session.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace zeltor {

// frmZeltor on screen. It builds every control at its stored place for a loaded game, and from
// then on hands each Qt event to the session (script::Session) as a command with the instant it
// came on the window's clock: keys and the two clicks from the player, the rings of its one
// alarm, the frame's close. The session runs the rules and the recording; the window then brings
// the view up to date with the control model, sets its alarm for the session's next wake, and
// closes once the game has been unloaded. It keeps no game state of its own.
class ZeltorWindow : public QWidget {
    Q_OBJECT

public:
    explicit ZeltorWindow(RandomSource random = RandomSource::fromEntropy(),
                          SpritePictures pictures = SpritePictures::builtIn());

    frmZeltor& form() { return session_.game().form; }
    const frmZeltor& form() const { return session_.form(); }

    // The run, its timers, and the window's clock (microseconds since the window was made) that
    // every event is handed in on, for tests and measurements.
    const script::Session& session() const { return session_; }
    const TimerService& timers() const { return session_.timers(); }
    TimerService::Micros clockNow() const;
    // The gamepads, whose keys take the keyboard's way in.
    Gamepads& pads() { return pads_; }

    // Shows the control model's current state: the boxes' texts and the play field.
    void syncView();

    // From now on writes every command that reaches the rules to `sink`, line by line, as a
    // script of the scenario runner that starts with the random source's seed; at CLOSE or when
    // the window closes, the final state. Before the window is shown.
    void record(script::ScriptRecorder::LineSink sink);

    // Shows the recording in place of the player from the moment the window is first on screen,
    // so that a slow start skips none of it: the player's keys and START do not reach the rules
    // until its last line has run, CLOSE and the frame still end the program.
    // `recording` has been checked (script::checkRecording) and is read again as the replay
    // goes; `dump` takes the window's state at each `dump` line. The random source given to the
    // window must start from the recording's seed. Before the window is shown.
    // `length` is the recording's, as the check found it (else it is read through for it).
    void replay(std::unique_ptr<std::istream> recording, script::Session::DumpSink dump,
                std::optional<TimerService::Micros> length = std::nullopt);

    // A key or a click of the player (KeyDown, KeyUp or Click), as it happens: every source of
    // the player's input hands it in here.
    void fromPlayer(const script::Command& command);

    // The whole state as one line of JSON, as the scenario runner's dump prints it.
    std::string stateJson() const { return session_.stateJson(); }

    // The font of the score column on a screen of that device pixel ratio: the score font, sized
    // down where a stand-in face would spill out of a label.
    QFont scoreFont(qreal ratio) const;

signals:
    // The recording shown no longer reads as it read when it was checked (it changed since):
    // the replay stops at that line, and the message says what is wrong with it as the runner
    // would. The window stays on its frame.
    void replayFailed(quint64 line, const QString& message);

protected:
    // The frame's close button: the window goes at once, and no rule runs.
    void closeEvent(QCloseEvent* event) override;
    // The window's first exposure starts the replay waiting for it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildTabOrder();
    void fitScoreFont();
    void setScoreColumnFont(const QFont& font);

    // The alarm rang: the session serves the timers or plays the recording on.
    void ring();
    // A key of the replay's viewer; the title says where the replay stands.
    void viewReplay(ReplayKeys::Action action);
    void showReplayTitle();
    // Runs a step of the session that may meet a line of the recording that no longer reads.
    template <typename Step> void replayStep(Step step);
    // After any event: closes the window once it has been unloaded, otherwise brings the view
    // up to date and sets the alarm for the session's next wake, since a handler may start,
    // stop or re-time any timer.
    void showOutcome();

    QElapsedTimer clock_;
    QTimer alarm_;
    // The instant the alarm was last set to ring for, on the window's clock.
    TimerService::Micros alarmFor_ = 0;
    script::Session session_;
    // The session's game, which the controls are built from and show.
    const Game& game_ = session_.game();
    KeyPreview preview_;
    Gamepads pads_;
    ReplayKeys replayKeys_;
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
    // Whether the title may show a replay's place rather than the caption alone.
    bool replayTitled_ = false;
    // A replay handed in before the window was on screen, started at its first exposure.
    struct PendingReplay {
        std::unique_ptr<std::istream> recording;
        script::Session::DumpSink dump;
        std::optional<TimerService::Micros> length;
    };
    std::optional<PendingReplay> pendingReplay_;
};

} // namespace zeltor
