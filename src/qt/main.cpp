// Zeltor: one window, frmZeltor, whose events drive the whole game. The program ends when the
// window closes. Options record the game, or show a recorded one (zeltor --help).
#include "qt/CommandLine.h"
#include "qt/EarlyFonts.h"
#include "qt/EndSignals.h"
#include "qt/RecordingFile.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorProgram.h"
#include "script/Quoted.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace {

constexpr int kNoDisplay = 1;

void nameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("zeltor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELTOR_VERSION));
}

// Each frame sends the X server a few small rectangles: through the connection that is cheaper
// than a shared-memory image, which costs a round trip to the server for every paint. Only a
// default: whatever the user has set QT_XCB_NO_MITSHM to stands.
void preferPlainImageTransfers() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

// A standard stream that is closed keeps its number taken, by /dev/null opened the wrong way
// round: otherwise the next file the program opens gets it (Qt's event descriptor, say) and a
// dump meant for standard output lands there. Writing to it fails as writing to a closed one
// does, with EBADF.
void holdClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
}

// The window's backing store, a few hundred kB to a few MB, is made afresh at each resize. By
// default glibc raises its threshold for mapping a block of its own to the size of the largest
// block freed, so every later backing store comes from the heap, which keeps what they leave
// behind: a soak of random resizes held 0.9 MB more after ten minutes, none of it in use. At a
// fixed threshold each such block goes back to the system when freed; the play costs the same.
void returnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Qt's words in the program's style: lower case, no full stop.
std::string inOurStyle(const QString& words) {
    QString text = words.trimmed();
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text.toStdString();
}

// Qt's messages while it connects to the display, held back: when no display can be opened, Qt
// ends the program with a fatal message (and an abort) after several lines about plugins. The
// program says instead, in one line of its own, that it cannot open a display and why, and
// exits with status 1, the file it was to record to removed again. When the display opens, the
// messages held back are passed on as Qt would have written them.
struct DisplayOpening {
    static inline QtMessageHandler before = nullptr;
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static inline std::vector<Held> held;
    static inline std::string firstWords;
    static inline zeltor::RecordingFile* recording = nullptr;

    static void hear(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtFatalMsg) {
            if (firstWords.empty()) firstWords = inOurStyle(text);
            held.push_back({type, QByteArray(context.category), text});
            return;
        }
        std::fprintf(
            stderr, "zeltor: cannot open a display (%s)\n",
            zeltor::script::printable(firstWords.empty() ? inOurStyle(text) : firstWords).c_str());
        std::fflush(stderr);
        if (recording) recording->discard();
        std::_Exit(kNoDisplay);
    }
    static void begin(zeltor::RecordingFile* file) {
        recording = file;
        before = qInstallMessageHandler(hear);
    }
    static void end() {
        qInstallMessageHandler(before);
        for (const Held& message : held) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
            if (before)
                before(message.type, context, message.text);
            else
                qt_message_output(message.type, context, message.text);
        }
        held.clear();
    }
};

} // namespace

int main(int argc, char** argv) {
    holdClosedStandardStreams();
    // A signal at any instant from here on ends the program the same way: with a whole
    // recording or none.
    zeltor::EndSignals::catchFromNowOn();
    returnLargeBlocksToTheSystem();
    // A file size limit (ulimit -f) makes a write of the recording fail with its reason, like a
    // full disk, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader of --replay's dumps that went away is a failed write, told as such, not a
    // silent death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    std::optional<zeltor::Launch> launch;
    {
        // Everything the command line asks is settled before anything needs a display: the
        // help and the version on a text console too, and a wrong option or a file that will
        // not do named without one. Qt reads its own options only once it connects to the
        // display, so they are left out here.
        const QCoreApplication console(argc, argv);
        nameTheProgram();
        const zeltor::CommandLine commandLine =
            zeltor::readCommandLine(zeltor::withoutQtOptions(QCoreApplication::arguments()));
        if (!commandLine.options) return commandLine.exitStatus;
        std::variant<zeltor::Launch, int> prepared = zeltor::prepareLaunch(*commandLine.options);
        zeltor::Launch* ready = std::get_if<zeltor::Launch>(&prepared);
        if (const int signal = zeltor::EndSignals::pending()) {
            if (ready && ready->recording) ready->recording->discard();
            return zeltor::EndSignals::exitStatusFor(signal);
        }
        if (!ready) return std::get<int>(prepared);
        launch = std::move(*ready);
    }
    preferPlainImageTransfers();
    zeltor::EarlyFonts fonts;
    DisplayOpening::begin(launch->recording.get());
    QApplication app(argc, argv);
    DisplayOpening::end();
    fonts.wait();
    nameTheProgram();
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELTOR_APP_ID));
    // Qt has taken its own options out of the arguments by now: what is left must read as it
    // did without them.
    const zeltor::CommandLine commandLine = zeltor::readCommandLine(QCoreApplication::arguments());
    if (!commandLine.options) {
        if (launch->recording) launch->recording->discard();
        return commandLine.exitStatus;
    }
    return zeltor::runZeltor(zeltor::SpritePictures::kBuiltInFolder, std::move(*launch));
}
