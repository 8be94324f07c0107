#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zeltor {

// What the command line asks for. Without options the game is played as always.
struct LaunchOptions {
    QString recordTo;   // --record FILE: the game is written to FILE as it goes
    bool force = false; // --force: --record may replace an existing FILE
    QString replayFrom; // --replay FILE: the window shows the game recorded in FILE
};

// The command line read, or the exit status the program ends with at once: after --help or
// --version (0, the text on standard output; 1 with the reason on standard error when standard
// output will not take it), or a command line it cannot follow (2, what is wrong on standard
// error).
struct CommandLine {
    std::optional<LaunchOptions> options;
    int exitStatus = 0;
};

// Reads the arguments without the program name's handling of Qt's own options, which the
// application has taken out before, or withoutQtOptions has.
CommandLine readCommandLine(const QStringList& arguments);

// The arguments without the options that Qt's application object takes for itself (-platform
// NAME, -style NAME, -reverse ...), for reading the command line before there is one: Qt reads
// them only once it connects to the display.
QStringList withoutQtOptions(const QStringList& arguments);

} // namespace zeltor
