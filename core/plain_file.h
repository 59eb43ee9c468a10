#pragma once
// The plain-file driver: files copied and removed by name. Every name the program uses
// for such a file is a bare file name, resolved in the current directory. Names come
// from the shared reminder file, which another station writes, so a name that could
// reach outside the current directory is refused rather than followed.

#include <QString>

namespace vocalert::core {

// True for a name that can only mean a file of the current directory: not empty, no
// directory part (neither '/' nor '\\', no drive letter), no "..", no blanks or control
// characters, and none of the characters a Windows station cannot put in a file name
// (" * : < > ? |).
bool isBareFileName(const QString& name);

enum class PlainFileResult {
    Done,
    InvalidName, // one of the names is not a bare file name
    NotFound,    // the file to copy or remove does not exist
    Failed,      // the system refused to read, write or remove
};

// Copies `source` over `target`, replacing a file of that name. The target is replaced
// in one step: a copy that fails half-way leaves the old target as it was.
PlainFileResult copyFile(const QString& source, const QString& target);

// Removes the file `name`.
PlainFileResult removeFile(const QString& name);

} // namespace vocalert::core
