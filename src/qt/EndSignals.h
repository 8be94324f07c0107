#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace zeltor {

// The signals that ask a program to end, SIGTERM (kill, a shutdown), SIGHUP (a logout, a closed
// terminal) and SIGINT (Ctrl+C), turned into an event of the event loop, so that the program
// ends the way closing its window ends it, recording and all, instead of dying on the spot. A
// second such signal, should the first not end it, ends the program at once. A signal that was
// ignored when the program started (nohup's SIGHUP) stays ignored. One at a time.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The status to exit with after `signal`: 130 for SIGINT, as a shell reports it; 0 for the
    // others, which ask for an end like any other.
    static int exitStatusFor(int signal);

signals:
    void received(int signal);

private:
    void readSignal();

    int pipe_[2] = {-1, -1};
    int caught_[3] = {};
    int caughtCount_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zeltor
