#pragma once
// vocalert-stations' command line: which way to copy, the working folder, the server and
// whether the target's reminders may be replaced.

#include <QString>
#include <QStringList>

#include <optional>

enum class CopyDirection { Export, Import };

struct CopyRequest {
    CopyDirection direction = CopyDirection::Export;
    QString folder;                // as given
    std::optional<QString> server; // --server; else the folder's VOXNOTE.INI names it
    bool replace = false;
};

struct ParsedCommandLine {
    std::optional<CopyRequest> request; // nothing for --help and for a usage error
    bool help = false;
    QString problem; // what is wrong with the command line, for a usage error
};

ParsedCommandLine parseCommandLine(const QStringList& arguments);

extern const char* const UsageText;
