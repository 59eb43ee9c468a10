/*
 * Changes or inspects the reminder file without going through the store's record calls. SQL and
 * page lookups each use a short-lived SQLite connection, while byte-level damage is made on a copy
 * in memory that is then renamed over the file. Damaging the text key chains these steps: read the
 * bytes, find the index page, alter one byte, replace the file.
 */
#include "tests/support/file_damage.h"

#include "store/reminder_file.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

namespace vocalert::testing {

void sqlExec(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(qPrintable(store::reminderFileName()), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

int rootPage(const char* name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(store::reminderFileName()), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
    const int page = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

QByteArray fileBytes() {
    QFile file(store::reminderFileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void replaceFile(const QByteArray& bytes) {
    const QString name = store::reminderFileName();
    QFile copy(name + QStringLiteral(".new"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    ASSERT_EQ(copy.write(bytes), bytes.size());
    // Closing writes out buffered bytes, so the rename puts a complete file in place.
    copy.close();
    ASSERT_EQ(std::rename(qPrintable(copy.fileName()), qPrintable(name)), 0);
}

// The page number comes from the file on disk, so the bytes passed in must have that file's
// layout.
QByteArray withTextKeyDamaged(QByteArray bytes) {
    const int page = rootPage("rem_key2");
    EXPECT_GT(page, 0);
    // SQLite numbers pages from 1: with 4096-byte pages, page 3 starts at byte 8192. The entry
    // must lie on this root page itself.
    const qsizetype start = qsizetype(page - 1) * 4096;
    const qsizetype at = bytes.indexOf(store::upperWordKey("alpha"), start);
    EXPECT_GE(at, start);
    EXPECT_LT(at, start + 4096);
    // EXPECT doesn't stop the function, and a missing key gives -1, so this guard prevents a write
    // at a wrong index.
    if (at >= start) {
        bytes[at + 4] = 'B'; // "ALPHB": still in order, but no record has it
    }
    return bytes;
}

void damageTextKey() {
    replaceFile(withTextKeyDamaged(fileBytes()));
}

} // namespace vocalert::testing
