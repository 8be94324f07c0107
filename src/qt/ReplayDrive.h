#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"
#include "script/ReplayPace.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <istream>
#include <memory>
#include <optional>

namespace zeltor {

// Plays a recorded game into the window at its recorded pace (script::ReplayPace), in place of
// the player and the timer drive: a real clock that starts at 0 when the drive starts, and one
// alarm for the pace's next moment. Every command goes to the window to run, as the player's do.
class ReplayDrive : public QObject {
    Q_OBJECT

public:
    // Runs a command in the window; false once the window has gone.
    using Play = script::ReplayPace::Play;

    // `recording` has been checked through already (checkRecording) and is read again from
    // where it stands; `timers` is the service the commands move. `dump` is called at each
    // `dump` line of the recording.
    ReplayDrive(const TimerService& timers, std::unique_ptr<std::istream> recording, Play play,
                std::function<void()> dump, QObject* parent = nullptr);

    void start();
    void stop();
    // Whether every event of the recording has reached the window.
    bool finished() const { return stopped_ || (pace_ && pace_->finished()); }

signals:
    // The recording did not read again as it read when it was checked (it was changed since):
    // the replay stops at that line (0 for none), and the message says what is wrong with it as
    // the runner would.
    void failed(quint64 line, const QString& message);

private:
    void play();

    const TimerService& timers_;
    std::unique_ptr<std::istream> file_;
    std::optional<script::ReplayPace> pace_;
    Play play_;
    std::function<void()> dump_;
    bool stopped_ = false;
    QElapsedTimer clock_;
    QTimer alarm_;
};

} // namespace zeltor
