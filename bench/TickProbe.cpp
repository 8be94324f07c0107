// zeltor-tickprobe [--start] [--score N] [--grid]: the real window, as `zeltor` shows it, reporting
// on standard output every 100 ms how many events each of its timers has raised so far:
//   t_ms=1200.3 ship=76 enemy=39 wipe=0 crush=0 interval=30 state=Playing
// and a line for each end of a crash countdown, with its lateness against the due time:
//   crush due_ms=5023.000 at_ms=5023.410 late_ms=0.410
// The times are the window's own timer clock. --start clicks START at once and again after
// each lost game; --score sets `Score` (and the score box) to N after each START, so the enemy
// tick itself sets the pace from it on every tick, as in play. --grid adds after each report the
// instant the last ship tick was due, on the system's monotonic clock, in nanoseconds:
//   grid ship_due_ns=81234567890123
// so that another process can tell when the ship ticks come (bench/latency.sh). A measurement
// for bench/stall.sh, bench/window.sh and bench/latency.sh, not part of the game.
#include "platform/Int16.h"
#include "qt/ZeltorWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace {

const char* stateName(zeltor::GameState state) {
    switch (state) {
    case zeltor::GameState::Stopped:
        return "Stopped";
    case zeltor::GameState::Playing:
        return "Playing";
    case zeltor::GameState::Crashed:
        return "Crashed";
    }
    return "?";
}

double ms(zeltor::TimerService::Micros micros) {
    return static_cast<double>(micros) / 1000.0;
}

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool start = false;
    bool grid = false;
    std::optional<std::int16_t> score;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--start") == 0)
            start = true;
        else if (std::strcmp(argv[i], "--grid") == 0)
            grid = true;
        else if (std::strcmp(argv[i], "--score") == 0 && i + 1 < argc &&
                 std::atoi(argv[i + 1]) >= 0 && std::atoi(argv[i + 1]) <= 32767)
            score = static_cast<std::int16_t>(std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: zeltor-tickprobe [--start] [--score N] [--grid]\n");
            return 2;
        }
    }

    zeltor::ZeltorWindow window;
    window.show();
    zeltor::frmZeltor& form = window.form();
    auto* startButton = window.findChild<QPushButton*>(QStringLiteral("cmdStart"));

    QElapsedTimer clock;
    clock.start();
    // Where the window's clock starts on the monotonic one, read between two readings.
    const long long before = monotonicNs();
    const long long driveMicros = window.clockNow();
    const long long driveOrigin = (before + monotonicNs()) / 2 - driveMicros * 1000;
    std::uint64_t crushes = 0;
    QTimer report;
    report.setTimerType(Qt::PreciseTimer);
    QObject::connect(&report, &QTimer::timeout, [&] {
        if (start && form.state() == zeltor::GameState::Stopped) {
            startButton->click();
            if (score) {
                form.variables().Score = *score;
                form.txtScore.Text = zeltor::toDecimalText(*score);
                window.syncView();
            }
        }
        const auto crush = form.tmrCrushAndGameover.raised();
        if (crush.count != crushes) {
            crushes = crush.count;
            std::printf("crush due_ms=%.3f at_ms=%.3f late_ms=%.3f\n", ms(crush.lastDue),
                        ms(crush.lastAt), ms(crush.lastAt - crush.lastDue));
        }
        std::printf("t_ms=%.1f ship=%llu enemy=%llu wipe=%llu crush=%llu interval=%u state=%s\n",
                    static_cast<double>(clock.nsecsElapsed()) / 1e6,
                    static_cast<unsigned long long>(form.tmrMoveShipAndBeem.raised().count),
                    static_cast<unsigned long long>(form.tmrMoveEnemy.raised().count),
                    static_cast<unsigned long long>(form.tmrWipeEnemyBom.raised().count),
                    static_cast<unsigned long long>(crush.count),
                    static_cast<unsigned>(form.tmrMoveEnemy.Interval), stateName(form.state()));
        if (grid)
            std::printf("grid ship_due_ns=%lld\n",
                        driveOrigin + 1000 * static_cast<long long>(
                                                 form.tmrMoveShipAndBeem.raised().lastDue));
        std::fflush(stdout);
    });
    report.start(100);
    return app.exec();
}
