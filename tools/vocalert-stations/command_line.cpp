/*
 * Turns the argument list into either a copy request, a wish for help or a description of what is
 * wrong. The first argument picks the direction, then one pass over the rest collects options and
 * the single folder in any order. The first problem ends the parsing, and a request is set only
 * after all checks have passed, so callers can tell the outcomes apart by which field is filled.
 * Whether the folder exists is not looked at here.
 */
#include "command_line.h"

#include "pq/password_mask.h"

const char* const UsageText = R"(usage: vocalert-stations export DIR [--server CONNINFO] [--replace]
       vocalert-stations import DIR [--server CONNINFO] [--replace]

export copies the reminders of DIR/REMINDER.sqlite, their recurrence rules, the scan's
marks, the missed list, the snoozes and the recordings in DIR that they name to the
server; import copies them
from the server into DIR/REMINDER.sqlite (made when missing) and DIR.

  --server CONNINFO  the server, as a libpq connection string without a password
                     ("host=office-server dbname=vocalert user=anna"); the password
                     comes from ~/.pgpass or PGPASSFILE. Without it: DIR's VOXNOTE.INI,
                     [Stations] Server.
  --replace          empty the target's reminders and side tables first; without it a
                     target that holds reminders is left alone.

Everything is written in one transaction: a copy that fails leaves the target as it was.
Exit status: 0 done, 2 usage, 3 the target holds reminders, 4 a store failed.
)";

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    ParsedCommandLine parsed;
    // Fills in the problem and returns the result by value while the request is still unset, so a
    // refused command line can never carry a half-built request.
    const auto refuse = [&parsed](QString problem) {
        parsed.problem = std::move(problem);
        return parsed;
    };
    // Help counts only as the sole argument; "--help export" is refused as an unknown command.
    if (arguments.size() == 1 &&
        (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"))) {
        parsed.help = true;
        return parsed;
    }
    if (arguments.isEmpty()) {
        return refuse(QStringLiteral("no command given"));
    }
    CopyRequest request;
    if (arguments[0] == QLatin1String("export")) {
        request.direction = CopyDirection::Export;
    } else if (arguments[0] == QLatin1String("import")) {
        request.direction = CopyDirection::Import;
    } else {
        return refuse(QStringLiteral("unknown command \"%1\"").arg(arguments[0]));
    }
    bool folderGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--replace")) {
            request.replace = true;
        } else if (argument == QLatin1String("--server")) {
            if (i + 1 >= arguments.size()) {
                return refuse(QStringLiteral("--server needs a connection string"));
            }
            // Steps over the value, so that the loop does not take it for the folder.
            request.server = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--server="))) {
            // Cuts off the prefix only, so later equals signs stay: "--server=host=a" gives
            // "host=a".
            request.server = argument.mid(int(qstrlen("--server=")));
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            // Named without its value, which may be a password ("--password=...").
            return refuse(QStringLiteral("unknown option \"%1\"")
                              .arg(argument.section(QLatin1Char('='), 0, 0)));
        } else if (!folderGiven) {
            request.folder = argument;
            folderGiven = true;
        } else {
            // A connection string left unquoted comes here in pieces, its password among them.
            return refuse(QStringLiteral("one folder only (\"%1\" is a second)")
                              .arg(vocalert::pq::maskPassword(argument)));
        }
    }
    // An empty argument sets folderGiven but is no usable folder, hence both tests.
    if (!folderGiven || request.folder.isEmpty()) {
        return refuse(QStringLiteral("%1 needs a folder").arg(arguments[0]));
    }
    // Leaving --server out is allowed and stays distinct from giving a blank one, which is refused
    // here.
    if (request.server && request.server->trimmed().isEmpty()) {
        return refuse(QStringLiteral("--server needs a connection string"));
    }
    parsed.request = request;
    return parsed;
}
