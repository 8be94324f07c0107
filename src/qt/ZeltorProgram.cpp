#include "qt/ZeltorProgram.h"

#include "qt/RecordingFile.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorWindow.h"
#include "script/RecordingReader.h"
#include "script/ScriptError.h"

#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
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
            std::cerr << "zeltor: cannot replay " << path.toStdString()
                      << ": a recording read from a pipe may hold "
                      << (kLongestPipedRecording >> 20) << " MiB at most\n";
            return nullptr;
        }
    }
    return std::make_unique<std::istringstream>(std::move(text));
}

// The recording to show, checked through before any window opens, and ready to be read again
// from its start as the replay goes. False, with the reason on standard error, when it cannot be
// opened or read or is refused.
bool openReplay(const QString& path, Launch& launch) {
    auto file =
        std::make_unique<std::ifstream>(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!file->is_open()) {
        std::cerr << "zeltor: cannot open " << path.toStdString() << ": " << std::strerror(errno)
                  << '\n';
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
        std::cerr << "zeltor: " << error.in(path.toStdString()) << '\n';
        return false;
    }
    launch.replay->clear();
    launch.replay->seekg(0);
    return true;
}

// What RecordingFile::open would refuse before it creates anything: a file that is there, even
// a dangling link.
bool refusesToRecord(const LaunchOptions& options) {
    if (options.recordTo.isEmpty() || options.force) return false;
    std::error_code ignored;
    const std::filesystem::path path(QFile::encodeName(options.recordTo).toStdString());
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) return false;
    std::cerr << "zeltor: " << RecordingFile::existsMessage(options.recordTo).toStdString() << '\n';
    return true;
}

} // namespace

std::optional<Launch> prepareLaunch(const LaunchOptions& options) {
    Launch launch;
    launch.options = options;
    if (!options.replayFrom.isEmpty() && !openReplay(options.replayFrom, launch))
        return std::nullopt;
    if (refusesToRecord(options)) return std::nullopt;
    return launch;
}

int runZeltor(const QString& pictureFolder, Launch launch) {
    const LaunchOptions& options = launch.options;
    std::optional<SpritePictures> pictures;
    try {
        pictures = SpritePictures::load(pictureFolder);
    } catch (const MissingPicture& missing) {
        std::cerr << "zeltor: " << missing.what() << '\n';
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
    if (launch.replay) {
        window.replay(std::move(launch.replay), [](const std::string& state) {
            std::cout << state << '\n' << std::flush;
        });
        // Read again, the recording may have changed since it was checked: refused there.
        const std::string path = options.replayFrom.toStdString();
        QObject::connect(window.replayDrive(), &ReplayDrive::failed,
                         [path](quint64 line, const QString& message) {
                             std::cerr << "zeltor: "
                                       << script::ScriptError(line, message.toStdString()).in(path)
                                       << '\n';
                             QCoreApplication::exit(kBadRecording);
                         });
    }
    window.show();
    return QApplication::exec();
}

} // namespace zeltor
