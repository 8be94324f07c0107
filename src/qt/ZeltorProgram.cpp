#include "qt/ZeltorProgram.h"

#include "qt/EndSignals.h"
#include "qt/RecordingFile.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorWindow.h"
#include "script/Quoted.h"
#include "script/RecordingReader.h"
#include "script/ScriptError.h"
#include "script/ScriptFile.h"

#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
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
        text.append(piece, static_cast<std::size_t>(pipe.gcount()));
        if (static_cast<std::streamsize>(text.size()) > kLongestPipedRecording) {
            std::cerr << "zeltor: cannot replay " << script::printable(path.toStdString())
                      << ": a recording read from a pipe may hold "
                      << (kLongestPipedRecording >> 20) << " MiB at most\n";
            return nullptr;
        }
    }
    return std::make_unique<std::istringstream>(std::move(text));
}

// The recording to show, checked through before any window opens, and ready to be read again
// from its start as the replay goes. When it cannot be opened or read or is refused, the exit
// status, with the reason on standard error; 0 when it will do.
int openReplay(const QString& path, Launch& launch) {
    const std::string name = QFile::encodeName(path).toStdString();
    auto file = std::make_unique<std::ifstream>();
    if (!script::openScript(*file, name)) {
        std::cerr << "zeltor: cannot open " << script::printable(name) << ": "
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
        const script::CheckedRecording checked = script::checkedRecording(*launch.replay);
        launch.seed = checked.seed;
        launch.length = checked.length;
    } catch (const script::ScriptError& error) {
        // The scenario runner's own words for the same script.
        std::cerr << "zeltor: " << script::printable(error.in(path.toStdString())) << '\n';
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
        if (const std::optional<QString> refused =
                RecordingFile::refusal(options.recordTo, options.force)) {
            std::cerr << "zeltor: " << refused->toStdString() << '\n';
            return kRefused;
        }
    }
    return launch;
}

int runZeltor(const QString& pictureFolder, Launch launch) {
    const LaunchOptions& options = launch.options;
    std::optional<SpritePictures> pictures;
    try {
        pictures = SpritePictures::load(pictureFolder);
    } catch (const MissingPicture& missing) {
        std::cerr << "zeltor: " << script::printable(missing.what()) << '\n';
        return kBadPicture;
    }
    std::unique_ptr<RecordingFile> recording;
    if (!options.recordTo.isEmpty()) {
        QString error;
        recording = RecordingFile::open(options.recordTo, options.force, error);
        if (!recording) {
            std::cerr << "zeltor: " << error.toStdString() << '\n';
            return kBadRecording;
        }
    }

    ZeltorWindow window(launch.replay ? RandomSource(launch.seed) : RandomSource::fromEntropy(),
                        std::move(*pictures));
    if (recording)
        window.record([&recording](const std::string& line) { recording->writeLine(line); });
    // The replay's dumps go to standard output as the runner's do: a write that fails (a full
    // disk, a closed output, a reader gone) ends the program with the reason, status 1.
    bool outputFailed = false;
    if (launch.replay) {
        window.replay(
            std::move(launch.replay),
            [&outputFailed](const std::string& state) {
                if (outputFailed) return;
                errno = 0;
                std::cout << state << '\n' << std::flush;
                if (std::cout) return;
                const int error = errno;
                outputFailed = true;
                std::cerr << "zeltor: cannot write standard output";
                if (error != 0) std::cerr << ": " << std::strerror(error);
                std::cerr << '\n' << std::flush;
                QCoreApplication::exit(kCannotWrite);
            },
            launch.length);
        // Read again, the recording may have changed since it was checked: refused there.
        const std::string path = options.replayFrom.toStdString();
        QObject::connect(
            &window, &ZeltorWindow::replayFailed, [path](quint64 line, const QString& message) {
                std::cerr << "zeltor: "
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
    if (outputFailed) return kCannotWrite;
    return endStatus != 0 ? endStatus : status;
}

} // namespace zeltor
