#include "qt/ZeltorProgram.h"

#include "qt/EndSignals.h"
#include "qt/RecordingFile.h"
#include "qt/SpritePictures.h"
#include "qt/StandardStream.h"
#include "qt/ZeltorWindow.h"
#include "script/Quoted.h"
#include "script/RecordingReader.h"
#include "script/ScriptError.h"
#include "script/ScriptFile.h"
#include "script/ScriptRecorder.h"

#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace zeltor {

namespace {

constexpr int kBadPicture = 1;
constexpr int kBadRecording = 2;
constexpr int kCannotWrite = 1;
// A file the options name will not do; a recording to show whose game no longer matches it.
constexpr int kRefused = 2;
constexpr int kMismatch = 3;

// A recording read from a pipe cannot be read twice, once to check it and once to show it: it
// is kept in memory, up to this size. A file is read from the disk both times, whatever its size.
constexpr std::streamsize kLongestPipedRecording = 64 << 20;

// A pipe's whole recording in memory, or nothing (with the reason on standard error) when it
// is longer than kLongestPipedRecording.
std::unique_ptr<std::istream> keptInMemory(std::istream& pipe, const QString& path) {
    std::string text;
    char piece[65536];
    while (pipe.read(piece, sizeof piece) || pipe.gcount() > 0) {
        // Asked to end: the program ends without a word, the check not begun.
        if (EndSignals::pending() != 0) return nullptr;
        text.append(piece, static_cast<std::size_t>(pipe.gcount()));
        if (static_cast<std::streamsize>(text.size()) > kLongestPipedRecording) {
            standardError() << "zeltor: cannot replay " << script::printable(path.toStdString())
                            << ": a recording read from a pipe may hold "
                            << static_cast<long long>(kLongestPipedRecording >> 20)
                            << " MiB at most\n";
            return nullptr;
        }
    }
    return std::make_unique<std::istringstream>(std::move(text));
}

// A recording read through a piece at a time, ending early once a signal has asked the program
// to end: the check of a long file (hundreds of MB take seconds) does not hold up the end.
class EndableReading : public std::streambuf {
public:
    explicit EndableReading(std::streambuf& source) : source_(source) {}

protected:
    int_type underflow() override {
        if (EndSignals::pending() != 0) return traits_type::eof();
        const std::streamsize got = source_.sgetn(piece_, sizeof piece_);
        if (got <= 0) return traits_type::eof();
        setg(piece_, piece_, piece_ + got);
        return traits_type::to_int_type(piece_[0]);
    }

private:
    std::streambuf& source_;
    char piece_[65536];
};

// The recording to show, checked through before any window opens, and ready to be read again
// from its start as the replay goes. When it cannot be opened or read or is refused, the exit
// status, with the reason on standard error; 0 when it will do.
int openReplay(const QString& path, Launch& launch) {
    const std::string name = QFile::encodeName(path).toStdString();
    auto file = std::make_unique<std::ifstream>();
    if (!script::openScript(*file, name)) {
        standardError() << "zeltor: cannot open " << script::printable(name) << ": "
                        << std::strerror(errno) << '\n';
        return kRefused;
    }
    if (file->tellg() == std::streampos(-1)) {
        launch.replay = keptInMemory(*file, path);
        if (!launch.replay) return kRefused;
    } else {
        launch.replay = std::move(file);
    }
    try {
        EndableReading reading(*launch.replay->rdbuf());
        std::istream checking(&reading);
        const script::CheckedRecording checked = script::checkedRecording(checking);
        if (EndSignals::pending() != 0) return kRefused;
        launch.seed = checked.seed;
        launch.length = checked.length;
    } catch (const script::ScriptError& error) {
        if (EndSignals::pending() != 0) return kRefused;
        // The scenario runner's own words for the same script.
        standardError() << "zeltor: " << script::printable(error.in(path.toStdString())) << '\n';
        return error.fault() == script::ScriptError::Fault::Mismatch ? kMismatch : kRefused;
    }
    launch.replay->clear();
    launch.replay->seekg(0);
    return 0;
}

} // namespace

std::variant<Launch, int> prepareLaunch(const LaunchOptions& options) {
    Launch launch;
    launch.options = options;
    if (!options.replayFrom.isEmpty())
        if (const int status = openReplay(options.replayFrom, launch); status != 0) return status;
    if (!options.recordTo.isEmpty()) {
        QString error;
        launch.recording = RecordingFile::open(options.recordTo, options.force, error);
        if (!launch.recording) {
            standardError() << "zeltor: " << error.toStdString() << '\n';
            return kRefused;
        }
    }
    return launch;
}

int runZeltor(const QString& pictureFolder, Launch launch) {
    const LaunchOptions& options = launch.options;
    std::unique_ptr<RecordingFile> recording = std::move(launch.recording);
    std::optional<SpritePictures> pictures;
    try {
        pictures = SpritePictures::load(pictureFolder);
    } catch (const MissingPicture& missing) {
        standardError() << "zeltor: " << script::printable(missing.what()) << '\n';
        if (recording) recording->discard();
        return kBadPicture;
    }
    if (const int signal = EndSignals::pending()) {
        if (recording) recording->discard();
        return EndSignals::exitStatusFor(signal);
    }

    ZeltorWindow window(launch.replay ? RandomSource(launch.seed) : RandomSource::fromEntropy(),
                        std::move(*pictures));
    if (recording)
        window.record(
            [&recording](const std::string& line) {
                recording->writeLine(line);
                if (line == script::ScriptRecorder::kStoppedAtTheLimit) {
                    standardError()
                        << "zeltor: the recording stops at a thousand days on its clock, the "
                           "longest the scenario runner plays; the game goes on, unrecorded\n";
                    standardError().flush();
                }
            });
    // A virtual pad for tests and measurements: a stream of evdev records on a descriptor the
    // program inherits, read as a standard pad's.
    bool padFd = false;
    const int fd = qEnvironmentVariableIntValue("ZELTOR_PAD_FD", &padFd);
    if (padFd && fcntl(fd, F_GETFD) != -1)
        window.pads().attach(fd, pad::kStandard, {-32768, 32767}, QStringLiteral("ZELTOR_PAD_FD"));
    // The replay's dumps go to standard output as the runner's do: a write that fails (a full
    // disk, a closed output, a reader gone) ends the program with the reason, status 1.
    bool outputFailed = false;
    if (launch.replay) {
        window.replay(
            std::move(launch.replay),
            [&outputFailed](const std::string& state) {
                if (outputFailed) return;
                errno = 0;
                standardOutput() << state << '\n';
                standardOutput().flush();
                if (standardOutput()) return;
                const int error = errno;
                outputFailed = true;
                standardError() << "zeltor: cannot write standard output";
                if (error != 0) standardError() << ": " << std::strerror(error);
                standardError() << '\n';
                standardError().flush();
                QCoreApplication::exit(kCannotWrite);
            },
            launch.length);
        // Read again, the recording may have changed since it was checked: refused there.
        const std::string path = options.replayFrom.toStdString();
        QObject::connect(
            &window, &ZeltorWindow::replayFailed, [path](quint64 line, const QString& message) {
                standardError() << "zeltor: "
                                << script::printable(
                                       script::ScriptError(line, message.toStdString()).in(path))
                                << '\n';
                QCoreApplication::exit(kBadRecording);
            });
    }
    // Asked to end (a logout, kill, Ctrl+C): the window closes as from its frame, so that a
    // recording gets its final state.
    EndSignals endSignals;
    int endStatus = 0;
    QObject::connect(&endSignals, &EndSignals::received, &window, [&](int signal) {
        endStatus = EndSignals::exitStatusFor(signal);
        window.close();
    });
    window.show();
    const int status = QApplication::exec();
    // The window is closed: what the disk has not taken yet is waited for, within a bound.
    if (recording) recording->finish();
    if (outputFailed) return kCannotWrite;
    return endStatus != 0 ? endStatus : status;
}

} // namespace zeltor
