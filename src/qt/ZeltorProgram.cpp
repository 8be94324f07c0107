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

#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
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
            standardError() << "zeltor: cannot replay " << script::printable(path.toStdString())
                            << ": a recording read from a pipe may hold "
                            << static_cast<long long>(kLongestPipedRecording >> 20)
                            << " MiB at most\n";
            return nullptr;
        }
    }
    return std::make_unique<std::istringstream>(std::move(text));
}

// The recording to show, checked through before any window opens, and ready to be read again
// from its start as the replay goes. False, with the reason on standard error, when it cannot be
// opened or read or is refused.
bool openReplay(const QString& path, Launch& launch) {
    const std::string name = QFile::encodeName(path).toStdString();
    auto file = std::make_unique<std::ifstream>();
    if (!script::openScript(*file, name)) {
        standardError() << "zeltor: cannot open " << script::printable(name) << ": "
                        << std::strerror(errno) << '\n';
        return false;
    }
    if (file->tellg() == std::streampos(-1)) {
        launch.replay = keptInMemory(*file, path);
        if (!launch.replay) return false;
    } else {
        launch.replay = std::move(file);
    }
    try {
        launch.seed = script::checkRecording(*launch.replay);
    } catch (const script::ScriptError& error) {
        // The scenario runner's own words for the same script.
        standardError() << "zeltor: " << script::printable(error.in(path.toStdString())) << '\n';
        return false;
    }
    launch.replay->clear();
    launch.replay->seekg(0);
    return true;
}

} // namespace

std::optional<Launch> prepareLaunch(const LaunchOptions& options) {
    Launch launch;
    launch.options = options;
    if (!options.replayFrom.isEmpty() && !openReplay(options.replayFrom, launch))
        return std::nullopt;
    if (!options.recordTo.isEmpty()) {
        if (const std::optional<QString> refused =
                RecordingFile::refusal(options.recordTo, options.force)) {
            standardError() << "zeltor: " << refused->toStdString() << '\n';
            return std::nullopt;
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
        standardError() << "zeltor: " << script::printable(missing.what()) << '\n';
        return kBadPicture;
    }
    std::unique_ptr<RecordingFile> recording;
    if (!options.recordTo.isEmpty()) {
        QString error;
        recording = RecordingFile::open(options.recordTo, options.force, error);
        if (!recording) {
            standardError() << "zeltor: " << error.toStdString() << '\n';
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
        window.replay(std::move(launch.replay), [&outputFailed](const std::string& state) {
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
        });
        // Read again, the recording may have changed since it was checked: refused there.
        const std::string path = options.replayFrom.toStdString();
        QObject::connect(window.replayDrive(), &ReplayDrive::failed,
                         [path](quint64 line, const QString& message) {
                             standardError()
                                 << "zeltor: "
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
