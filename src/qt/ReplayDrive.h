#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"
#include "script/RecordingReader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <istream>
#include <memory>
#include <optional>

namespace zeltor {

// Plays a recorded game into the window at its recorded pace, in place of the player and the
// timer drive, reading the recording a line at a time as it goes: each `advance` moves the
// clock on in steps as the real clock reaches the recording's clock, so the timers' events come
// when they came; a `stall` is served at once when its moment has come, as the late alarm was;
// keys and clicks reach the rules at their moments. Every command goes to the window to run,
// as the player's do. The recording's clock starts at 0 when the drive starts.
class ReplayDrive : public QObject {
    Q_OBJECT

public:
    // Runs a command in the window; false once the window has gone.
    using Play = std::function<bool(const script::Command&)>;

    // `recording` has been checked through already (checkRecording) and is read again from
    // where it stands; `timers` is the service the commands move. `dump` is called at each
    // `dump` line of the recording.
    ReplayDrive(const TimerService& timers, std::unique_ptr<std::istream> recording, Play play,
                std::function<void()> dump, QObject* parent = nullptr);

    void start();
    void stop();
    // Whether every event of the recording has reached the window.
    bool finished() const { return stopped_ || (started_ && !next_); }

signals:
    // The recording did not read again as it read when it was checked (it was changed since):
    // the replay stops at that line, which the message names as the runner would.
    void failed(const QString& message);

private:
    void play();
    // Runs the next command if its moment has come; false when it has to wait or the window
    // has gone.
    bool playNext(TimerService::Micros now);
    // The command after the one just run, or the end.
    bool fetch();

    const TimerService& timers_;
    std::unique_ptr<std::istream> file_;
    std::optional<script::RecordingReader> reader_;
    Play play_;
    std::function<void()> dump_;
    std::optional<script::Command> next_;
    bool started_ = false;
    bool stopped_ = false;
    // The recording's clock as far as its commands have run.
    TimerService::Micros played_ = 0;
    QElapsedTimer clock_;
    QTimer alarm_;
};

} // namespace zeltor
