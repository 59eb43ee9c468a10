#pragma once
// The REMINDER file opened straight through SQLite, without the program's driver, as another
// program would open it: the station's commands that touch the file behind the program's
// back (holding its locks, rewriting a row, making it refuse a change) go through it. The
// file need not be a valid reminder file. It is closed when the object goes.

#include <QByteArray>

struct sqlite3;

namespace vocalert::testing::station {

class DirectFile {
public:
    // Opens the file for reading and writing; a statement that meets another's lock waits
    // for it up to `busyMs`.
    explicit DirectFile(int busyMs);
    ~DirectFile();
    DirectFile(const DirectFile&) = delete;
    DirectFile& operator=(const DirectFile&) = delete;

    sqlite3* db() const { return db_; }
    // Runs the statements of `sql`; SQLite's result code.
    int exec(const QByteArray& sql);
    // SQLite's message for the last statement that failed.
    const char* errorText() const;
    // How many rows the last statement changed.
    int changes() const;

private:
    sqlite3* db_ = nullptr;
};

} // namespace vocalert::testing::station
