#pragma once

#include "game/Game.h"
#include "script/Recording.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>

namespace zeltor {

// Plays a recorded game into the window at its recorded pace, in place of the player and the
// timer drive: each `advance` moves the timer service on as the real clock reaches the
// recording's clock, so the timers' events come when they came; a `stall` is served at once
// when its moment has come, as the late alarm was; keys and clicks reach the rules at their
// moments. The recording's clock starts at 0 when the drive starts.
class ReplayDrive : public QObject {
    Q_OBJECT

public:
    // `dump` is called at each `dump` line of the recording.
    ReplayDrive(Game& game, script::Recording recording, std::function<void()> dump,
                QObject* parent = nullptr);

    void start();
    void stop();
    // Whether every event of the recording has reached the window.
    bool finished() const { return next_ == recording_.events.size(); }

signals:
    // Events have run: the window shows their outcome.
    void played();

private:
    void play();
    // Runs the next event if its moment has come; false when it has to wait.
    bool playNext(TimerService::Micros now);

    Game& game_;
    script::Recording recording_;
    std::function<void()> dump_;
    std::size_t next_ = 0;
    // The recording's clock as far as its events have run.
    TimerService::Micros played_ = 0;
    QElapsedTimer clock_;
    QTimer alarm_;
};

} // namespace zeltor
