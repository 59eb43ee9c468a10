// The store's connection: opening, creating, repairing and closing the file.
#include "store/reminder_store.h"

#include "core/error_state.h"
#include "store/busy_wait.h"
#include "store/reminder_file_name.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

namespace vocalert::store {

namespace {

bool isSymbolicLink(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// SQLite never opens a journal that is a symbolic link (it would replay or remove the file
// the link points to): a hot journal of that kind makes every opening fail with "unable to
// open database file". The user is told which file stands in the way instead.
QString cantOpenReason(sqlite3* db, int rc, const QString& message) {
    if ((rc & 0xff) != SQLITE_CANTOPEN || db == nullptr) {
        return message;
    }
    const char* main = sqlite3_db_filename(db, "main");
    const char* journal = main != nullptr ? sqlite3_filename_journal(main) : nullptr;
    if (journal == nullptr || !isSymbolicLink(QByteArray(journal))) {
        return message;
    }
    return QStringLiteral("the journal %1 is a symbolic link")
        .arg(QFileInfo(QFile::decodeName(journal)).fileName());
}

std::optional<FileIdentity> identityOf(const QString& name) {
    struct stat info {};
    if (::stat(QFile::encodeName(name).constData(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{QFileInfo(name).absoluteFilePath(), std::uint64_t(info.st_dev),
                        std::uint64_t(info.st_ino)};
}

} // namespace

ReminderStore::ReminderStore() = default;
ReminderStore::~ReminderStore() = default;

Status ReminderStore::requireOpen() const {
    return db_ ? Status() : Status(core::ErrorCode::FileNotOpen);
}

Status ReminderStore::sqliteFailure(int rc) const {
    const QString message =
        db_ ? cantOpenReason(db_.get(), rc, db_.message()) : QString::fromUtf8(sqlite3_errstr(rc));
    return Status::driver(QString::number(rc), message);
}

Status ReminderStore::writeFailure(int rc) const {
    const int extended = db_ ? sqlite3_extended_errcode(db_.get()) : rc;
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return Status(core::ErrorCode::DuplicateKey);
    }
    return sqliteFailure(rc);
}

Status ReminderStore::openConnection(int flags) {
    const int rc = db_.open(reminderFileName(), flags | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        // Permission refused by the system is the runtime's "Access Denied".
        Status failed = sqlite3_system_errno(db_.get()) == EACCES
                            ? Status(core::ErrorCode::AccessDenied)
                            : sqliteFailure(rc);
        db_.close();
        return failed;
    }
    // Opening waits for locks on a timer, between tries: SQLite must not block meanwhile.
    sqlite3_busy_timeout(db_.get(), 0);
    // The file comes from other stations: never run functions its schema names.
    db_.exec("PRAGMA trusted_schema = OFF");
    return {};
}

Status ReminderStore::checkVerdict() {
    return check_.verdict();
}

Status ReminderStore::open() {
    if (db_) {
        return Status(core::ErrorCode::AlreadyOpen);
    }
    if (!QFileInfo::exists(reminderFileName())) {
        return Status(core::ErrorCode::FileNotFound);
    }
    if (Status opened = openConnection(SQLITE_OPEN_READWRITE); !opened.ok()) {
        return opened;
    }
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        db_.close();
        return Status(core::ErrorCode::AccessDenied);
    }
    // The full check reads every page of the file (seconds for a large one): once it has
    // found a file sound, later opens in this run trust it.
    const std::optional<FileIdentity> identity = identityOf(reminderFileName());
    const bool full = check_.needed(identity);
    // What the schema holds is checked here (a moment); the check of every page and key
    // follows in the background once the file is open.
    const schema::Check check = schema::checkFile(db_, false);
    Status refused;
    switch (check.verdict) {
    case schema::Verdict::Valid:
        break;
    case schema::Verdict::Empty:
        refused = Status(core::ErrorCode::FileNotFound);
        break;
    case schema::Verdict::NotReminder:
        refused = Status(core::ErrorCode::InvalidFile);
        break;
    case schema::Verdict::KeysDamaged:
        refused = Status(core::ErrorCode::InvalidKeyFile);
        break;
    case schema::Verdict::Damaged:
        refused = Status::driver(QString::number(check.code),
                                 cantOpenReason(db_.get(), check.code, check.message));
        break;
    }
    if (!refused.ok()) {
        db_.close();
        return refused;
    }
    // A rollback journal with full syncs: the file may lie on a network share, where WAL
    // does not work, and a write cut off by a crash must come back whole or not at all.
    if (const int rc = db_.exec("PRAGMA journal_mode = DELETE"); rc != SQLITE_OK) {
        Status failed = sqliteFailure(rc);
        db_.close();
        return failed;
    }
    db_.exec("PRAGMA synchronous = FULL");
    sqlite3_busy_timeout(db_.get(), ReadBusyTimeoutMs);
    commits_.countOn(db_.get());
    if (full) {
        check_.start(identity);
    }
    return {};
}

Status ReminderStore::create() {
    if (db_) {
        return Status(core::ErrorCode::AlreadyOpen);
    }
    // A REMINDER that is a link to an existing file is the user's and is used; a link to
    // nothing would make SQLite create a new file wherever it points, outside the folder.
    const QByteArray name = QFile::encodeName(reminderFileName());
    struct stat target {};
    if (isSymbolicLink(name) && ::stat(name.constData(), &target) != 0) {
        return Status::driver(
            QString::number(SQLITE_CANTOPEN),
            QStringLiteral("%1 is a symbolic link to nothing").arg(reminderFileName()));
    }
    if (Status opened = openConnection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !opened.ok()) {
        return opened;
    }
    // Another copy of the program may be creating the same file right now: the write
    // lock makes one of them create it and the other find it made.
    int rc = db_.exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        const schema::Check check = schema::checkFile(db_);
        if (check.verdict == schema::Verdict::Empty) {
            rc = schema::createSchema(db_);
        } else if (check.verdict != schema::Verdict::Valid) {
            rc = check.code != SQLITE_OK ? check.code : SQLITE_ERROR;
        }
    }
    if (rc == SQLITE_OK) {
        rc = db_.exec("COMMIT");
    }
    Status created;
    if (rc != SQLITE_OK) {
        created = sqliteFailure(rc);
        db_.exec("ROLLBACK");
    }
    db_.close();
    return created;
}

Status ReminderStore::rebuildKeys() {
    // The background check may find the keys damaged with the file open and shown: then
    // they are rebuilt through the open connection, the windows' reads ended first.
    const bool wasOpen = bool(db_);
    if (wasOpen) {
        releaseReads();
    } else if (Status opened = openConnection(SQLITE_OPEN_READWRITE); !opened.ok()) {
        return opened;
    }
    if (wasOpen) {
        sqlite3_busy_timeout(db_.get(), 0); // a lock is waited for between tries
    }
    QString message;
    const int rc = schema::rebuildKeys(db_, message);
    if (wasOpen) {
        sqlite3_busy_timeout(db_.get(), ReadBusyTimeoutMs);
    }
    const std::optional<FileIdentity> identity = identityOf(reminderFileName());
    Status rebuilt;
    if (rc != SQLITE_OK) {
        rebuilt = Status::driver(QString::number(rc), message);
    } else if (identity) {
        // The rebuilt file is checked in full again: at its next opening, or now.
        check_.forget(*identity);
    }
    if (!wasOpen) {
        db_.close();
    } else if (rebuilt.ok()) {
        wrote(); // every key was built anew: what the windows read is read again
        check_.start(identity);
    }
    return rebuilt;
}

void ReminderStore::close() {
    check_.closed();
    reads_.dropStatements();
    statements_.clear();
    if (db_ && sqlite3_get_autocommit(db_.get()) == 0) {
        db_.exec("ROLLBACK");
    }
    db_.close();
    transaction_.end();
    ++writeCount_;
    reads_.advance();
}

Result<SqliteStatement*> ReminderStore::prepared(const QByteArray& sql) {
    int rc = SQLITE_OK;
    SqliteStatement* s = statements_.cached(db_.get(), sql, rc);
    if (s == nullptr) {
        return sqliteFailure(rc);
    }
    return s;
}

Result<SqliteStatement> ReminderStore::borrowStatement(const QByteArray& sql) {
    int rc = SQLITE_OK;
    SqliteStatement statement = statements_.borrow(db_.get(), sql, rc);
    if (rc != SQLITE_OK) {
        Status failed = sqliteFailure(rc);
        statement.finalize();
        return failed;
    }
    return Result<SqliteStatement>(std::move(statement));
}

void ReminderStore::returnStatement(const QByteArray& sql, SqliteStatement statement) {
    if (db_ && statement) {
        statements_.giveBack(sql, std::move(statement));
    }
}

void ReminderStore::wrote() {
    ++writeCount_;
    reads_.advance();
}

void ReminderStore::releaseReadsLater() {
    reads_.releaseLater();
}

void ReminderStore::releaseReads() {
    reads_.releaseNow();
}

void ReminderStore::attach(ReadHolder* holder) {
    reads_.attach(holder);
}

void ReminderStore::detach(ReadHolder* holder) {
    reads_.detach(holder);
}

} // namespace vocalert::store
