// vocalert-stations: copies the reminders between a working folder's reminder file and the
// server that the stations of an office share, for moving an office onto a server or a
// server's reminders back into a folder.
//
//   vocalert-stations export ~/reminders --server "host=office-server dbname=vocalert"
//   vocalert-stations import ~/reminders --replace
//
// The records keep their order and every byte; their recurrence rules, the scan mark, the
// seen mark, the missed list, the snoozes and the recordings they name come along. The target is
// written in one transaction: a copy that fails or is killed leaves it as it was.

#include "command_line.h"
#include "copy_run.h"
#include "exit_code.h"
#include "terminal_text.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>

namespace {

// The stores' warnings (why a server's tables are refused) are lines of the tool's own on
// standard error, escaped as everything else it prints.
void printMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "vocalert-stations: %s\n", qUtf8Printable(terminalText(message)));
}

} // namespace

// What it prints may quote a file or a server: it goes through terminalText.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(printMessage);
    const ParsedCommandLine parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (parsed.help) {
        std::fputs(UsageText, stdout);
        return int(ExitCode::Done);
    }
    if (!parsed.request) {
        std::fprintf(stderr, "vocalert-stations: %s\n\n%s",
                     qUtf8Printable(terminalText(parsed.problem)), UsageText);
        return int(ExitCode::Usage);
    }
    const CopyOutcome outcome = runCopy(*parsed.request, stderr, ::isatty(STDERR_FILENO) == 1);
    if (outcome.code == ExitCode::Done) {
        std::printf("%s\n", qUtf8Printable(terminalText(outcome.summary)));
    } else {
        std::fprintf(stderr, "vocalert-stations: %s\n",
                     qUtf8Printable(terminalText(outcome.message)));
        if (outcome.code == ExitCode::Usage) {
            std::fprintf(stderr, "\n%s", UsageText);
        }
    }
    return int(outcome.code);
}
