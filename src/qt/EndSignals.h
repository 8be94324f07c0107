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

    // Catches the signals from now on, for the whole process, before there is an event loop to
    // hear them: the first thing the program does, so that a signal at any instant ends it the
    // same way. An EndSignals made later hears those caught before it. Once is enough; again
    // does nothing.
    static void catchFromNowOn();
    // The first signal caught so far, or 0: for the steps before the event loop, which end the
    // program early when one came.
    static int pending();

    // The status to exit with after `signal`: 130 for SIGINT, as a shell reports it; 0 for the
    // others, which ask for an end like any other.
    static int exitStatusFor(int signal);

signals:
    void received(int signal);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zeltor
