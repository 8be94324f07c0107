#include "qt/CommandLine.h"

#include "script/Quoted.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zeltor {

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kCannotWrite = 1;

CommandLine refuse(const QString& what) {
    // Qt's words repeat the option as given, which may hold anything.
    std::fprintf(stderr, "zeltor: %s\nTry 'zeltor --help'.\n",
                 script::printable(what.toStdString()).c_str());
    return {std::nullopt, kBadCommandLine};
}

// Qt's own words for what is wrong ("Unknown option 'bogus'."), in the program's style: lower
// case, no full stop.
QString inOurStyle(QString text) {
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // Only the first letter changes, so an option name quoted further on keeps its case.
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

// The help or the version written out: 0, or 1 with the reason when standard output will not
// take it (a full disk, a closed output), as the scenario runner does.
CommandLine written(const QString& text) {
    errno = 0;
    const QByteArray bytes = text.toUtf8();
    const bool wrote = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()),
                                   stdout) == static_cast<std::size_t>(bytes.size());
    if (std::fflush(stdout) == 0 && wrote && !std::ferror(stdout)) return {std::nullopt, 0};
    const int error = errno;
    std::fprintf(stderr, "zeltor: cannot write standard output");
    if (error != 0) std::fprintf(stderr, ": %s", std::strerror(error));
    std::fputc('\n', stderr);
    return {std::nullopt, kCannotWrite};
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zeltor, a one-window arcade shooter. Without options, play: S or START "
                       "starts a game, the arrow keys steer, the space bar fires, CLOSE ends."));
    // Not addHelpOption(): its --help-all would promise Qt's options, which the help cannot
    // list before the program has connected to a display.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Play, and write the game to <file> as a script for zeltor-sim and "
                       "--replay. An existing <file> is kept unless --force is given."),
        QStringLiteral("file"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("With --record: replace <file> if it exists."));
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        QStringLiteral("Show the game recorded in <file> at its own pace; the keys do not steer "
                       "it, CLOSE ends the program. Space pauses, period steps a tick, Left and "
                       "Right seek 5 s, + and - change the speed. After its last line the game "
                       "is yours."),
        QStringLiteral("file"));
    parser.addOption(record);
    parser.addOption(force);
    parser.addOption(replay);

    if (!parser.parse(arguments)) return refuse(inOurStyle(parser.errorText()));
    // A stray argument is refused whatever else is asked, --help and --version too.
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'")
                          .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) return written(parser.helpText());
    if (parser.isSet(version))
        return written(QCoreApplication::applicationName() + QLatin1Char(' ') +
                       QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    for (const QCommandLineOption* option : {&record, &replay, &force}) {
        const QString name = option->names().constFirst();
        if (parser.optionNames().count(name) > 1)
            return refuse(QStringLiteral("--%1 given more than once").arg(name));
        if (!option->valueName().isEmpty() && parser.isSet(*option) &&
            parser.value(*option).isEmpty())
            return refuse(QStringLiteral("--%1 needs a file name").arg(name));
    }
    if (parser.isSet(record) && parser.isSet(replay))
        return refuse(QStringLiteral("--record and --replay do not go together"));
    if (parser.isSet(force) && !parser.isSet(record))
        return refuse(QStringLiteral("--force goes with --record only"));

    LaunchOptions options;
    options.recordTo = parser.value(record);
    options.force = parser.isSet(force);
    options.replayFrom = parser.value(replay);
    return {options, 0};
}

QStringList withoutQtOptions(const QStringList& arguments) {
    // The generic options of QGuiApplication, QApplication and the xcb platform, each with one
    // dash or two, as Qt takes them; those with a value take the next argument too.
    static const QStringList kWithValue =
        QStringLiteral("platform platformpluginpath platformtheme plugin qwindowgeometry "
                       "qwindowicon qwindowtitle session display geometry title icon name visual "
                       "style stylesheet")
            .split(QLatin1Char(' '));
    static const QStringList kAlone =
        QStringLiteral("reverse sync nograb dograb widgetcount testability")
            .split(QLatin1Char(' '));
    // The first argument is the program's name, kept unexamined; an empty list stays empty.
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // From "--" on, nothing is an option: the rest is kept as it stands, the "--" included, so
        // that a parser still sees where options end.
        if (argument == QLatin1String("--")) {
            kept.append(arguments.mid(i));
            break;
        }
        if (!argument.startsWith(QLatin1Char('-'))) {
            kept.append(argument);
            continue;
        }
        // "-style" and "--style" both come down to "style", and "--style=x" to "style=x" with the
        // name "style".
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString name = option.section(QLatin1Char('='), 0, 0);
        // These carry their value after '=', so the next argument is not theirs and must stay.
        if (option.startsWith(QLatin1String("qmljsdebugger=")) ||
            ((name == QLatin1String("style") || name == QLatin1String("stylesheet")) &&
             option.contains(QLatin1Char('='))))
            continue;
        // The whole option is compared, not just its name, so one written with '=' matches neither
        // list and is kept.
        if (kWithValue.contains(option)) {
            // For "-platform xcb --replay f" this steps over "xcb" and leaves "--replay f"; if the
            // value is missing at the end, the loop simply stops.
            ++i; // and its value
            continue;
        }
        if (kAlone.contains(option)) continue;
        kept.append(argument);
    }
    return kept;
}

} // namespace zeltor
