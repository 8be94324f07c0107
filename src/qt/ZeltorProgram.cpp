#include "qt/ZeltorProgram.h"

#include "qt/EndSignals.h"
#include "qt/RecordingFile.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorWindow.h"
#include "script/Quoted.h"
#include "script/Recording.h"
#include "script/ScriptError.h"

#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

namespace zeltor {

namespace {

constexpr int kBadPicture = 1;
constexpr int kBadRecording = 2;

// The recording to show, read whole and checked before any window opens.
std::optional<script::Recording> readReplay(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::ifstream file;
    std::error_code ignored;
    // A folder opens as a stream that fails at its first read: named for what it is instead.
    if (std::filesystem::is_directory(name, ignored))
        errno = EISDIR;
    else
        file.open(name);
    if (!file.is_open()) {
        std::cerr << "zeltor: cannot open " << script::printable(name) << ": "
                  << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    try {
        return script::readRecording(file);
    } catch (const script::ScriptError& error) {
        // The scenario runner's own words for the same script.
        std::cerr << script::printable(error.what()) << '\n';
        return std::nullopt;
    }
}

} // namespace

int runZeltor(const QString& pictureFolder, const LaunchOptions& options) {
    std::optional<script::Recording> replay;
    if (!options.replayFrom.isEmpty()) {
        replay = readReplay(options.replayFrom);
        if (!replay) return kBadRecording;
    }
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

    ZeltorWindow window(replay ? RandomSource(replay->seed) : RandomSource::fromEntropy(),
                        std::move(*pictures));
    if (recording)
        window.record([&recording](const std::string& line) { recording->writeLine(line); });
    if (replay)
        window.replay(std::move(*replay), [](const std::string& state) {
            std::cout << state << '\n' << std::flush;
        });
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
    return endStatus != 0 ? endStatus : status;
}

} // namespace zeltor
