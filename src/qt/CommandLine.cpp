#include "qt/CommandLine.h"

#include "script/Quoted.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace zeltor {

namespace {

constexpr int kBadCommandLine = 2;

CommandLine refuse(const QString& what) {
    // Qt's words repeat the option as given, which may hold anything.
    std::fprintf(stderr, "zeltor: %s\nTry 'zeltor --help'.\n",
                 script::printable(what.toStdString()).c_str());
    return {std::nullopt, kBadCommandLine};
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zeltor, a one-window arcade shooter. Without options, play: S or START "
                       "starts a game, the arrow keys steer, the space bar fires, CLOSE ends."));
    const QCommandLineOption help = parser.addHelpOption();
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
                       "it, CLOSE ends the program."),
        QStringLiteral("file"));
    parser.addOption(record);
    parser.addOption(force);
    parser.addOption(replay);

    if (!parser.parse(arguments)) return refuse(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return {std::nullopt, 0};
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return {std::nullopt, 0};
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'")
                          .arg(parser.positionalArguments().constFirst()));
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

} // namespace zeltor
