// vocalert-mci: checks the sound set-up with the program's own sound layer. It reads one
// MCI command string per line from standard input, runs each as it arrives, and prints
// one line per command: the result number, a tab, the reply (for an error, its
// description). At the end of its input it waits until the sounds it started have
// finished. Exit status 0 when every command succeeded, 1 otherwise.
//
//   printf 'play wrong.wav\n' | vocalert-mci
//   vocalert-mci < commands.txt

#include "command_runner.h"
#include "line_reader.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>

namespace {

constexpr const char* Usage = R"(usage: vocalert-mci < COMMANDS

Runs one MCI command string per line of standard input and prints, for each, the
result number, a tab and the reply (for an error, its description). File names are
bare names of the current folder. Besides MCI commands:
  sleep N    wait N milliseconds before the next line
  # ...      a comment; blank lines are skipped too
Example:
  open new type waveaudio alias rec buffer 6
  set rec time format ms bitspersample 8 channels 1 samplespersec 11025
  record rec to 3000
  sleep 3500
  save rec test.wav
  close rec
  play test.wav
)";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty()) {
        const bool help = arguments == QStringList{QStringLiteral("--help")} ||
                          arguments == QStringList{QStringLiteral("-h")};
        (help ? std::cout : std::cerr) << Usage;
        return help ? 0 : 2;
    }
    CommandRunner runner;
    LineReader reader;
    QObject::connect(&reader, &LineReader::lineRead, &runner, &CommandRunner::addLine);
    QObject::connect(&reader, &LineReader::inputEnded, &runner, &CommandRunner::endOfInput);
    QObject::connect(&runner, &CommandRunner::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    reader.start();
    app.exec();
    return runner.allSucceeded() ? 0 : 1;
}
