#include "store/reminder_store.h"

#include "core/error_state.h"
#include "runtime/frame_status.h"
#include "store/background_check.h"
#include "store/key_cursor.h"
#include "store/lock_wait.h"
#include "store/reminder_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace vocalert::store {

namespace {

// How long a read waits inside SQLite for another station's commit to finish. Writes,
// commits and opening never wait inside SQLite: they try without a wait and wait on a
// timer between tries (store/lock_wait.h), so that the program's other windows go on.
constexpr int ReadBusyTimeoutMs = 2000;

constexpr const char* InsertSql =
    "INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, repeatnum, "
    "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, deletereminder) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

int countCommit(void* store) {
    ++*static_cast<std::uint64_t*>(store);
    return 0; // 0: let the commit go on
}

std::optional<FileIdentity> identityOf(const QString& name) {
    struct stat info {};
    if (::stat(QFile::encodeName(name).constData(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{QFileInfo(name).absoluteFilePath(), std::uint64_t(info.st_dev),
                        std::uint64_t(info.st_ino)};
}

// Runs one statement with SQLite's own busy wait off: a lock taken fails it at once.
int execNoWait(SqliteDatabase& db, const char* sql) {
    sqlite3_busy_timeout(db.get(), 0);
    const int rc = db.exec(sql);
    sqlite3_busy_timeout(db.get(), ReadBusyTimeoutMs);
    return rc;
}

} // namespace

QString reminderFileName() {
    return ReminderFileLabel + QStringLiteral(".sqlite");
}

ReminderStore::ReminderStore() : releaseContext_(std::make_unique<QObject>()) {}
ReminderStore::~ReminderStore() = default;

bool ReminderStore::requireOpen() {
    if (!db_) {
        runtime::setError(37);
        return false;
    }
    return true;
}

int ReminderStore::sqliteFailed(int rc) {
    const QString message = db_ ? db_.message() : QString::fromUtf8(sqlite3_errstr(rc));
    runtime::setDriverError(QString::number(rc), message);
    return int(runtime::ErrorCode::DriverError);
}

int ReminderStore::writeFailed(int rc) {
    const int extended = db_ ? sqlite3_extended_errcode(db_.get()) : rc;
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        runtime::setError(runtime::ErrorCode::DuplicateKey);
        return int(runtime::ErrorCode::DuplicateKey);
    }
    return sqliteFailed(rc);
}

int ReminderStore::openConnection(int flags) {
    const int rc = db_.open(reminderFileName(), flags | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        int code = 0;
        if (sqlite3_system_errno(db_.get()) == EACCES) {
            // Permission refused by the system is the runtime's "Access Denied".
            code = int(runtime::ErrorCode::AccessDenied);
            runtime::setError(code);
        } else {
            code = sqliteFailed(rc);
        }
        db_.close();
        return code;
    }
    // Opening waits for locks on a timer, between tries: SQLite must not block meanwhile.
    sqlite3_busy_timeout(db_.get(), 0);
    // The file comes from other stations: never run functions its schema names.
    db_.exec("PRAGMA trusted_schema = OFF");
    return 0;
}

Status ReminderStore::open() {
    openFile();
    return Status::fromCurrentError();
}

Status ReminderStore::create() {
    createFile();
    return Status::fromCurrentError();
}

Status ReminderStore::rebuildKeys() {
    rebuildFileKeys();
    return Status::fromCurrentError();
}

Status ReminderStore::checkVerdict() {
    settleVerdict();
    return Status::fromCurrentError();
}

int ReminderStore::openFile() {
    if (db_) {
        runtime::setError(runtime::ErrorCode::AlreadyOpen);
        return int(runtime::ErrorCode::AlreadyOpen);
    }
    if (!QFileInfo::exists(reminderFileName())) {
        runtime::setError(runtime::ErrorCode::FileNotFound);
        return int(runtime::ErrorCode::FileNotFound);
    }
    if (int code = openConnection(SQLITE_OPEN_READWRITE); code != 0) {
        return code;
    }
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        db_.close();
        runtime::setError(runtime::ErrorCode::AccessDenied);
        return int(runtime::ErrorCode::AccessDenied);
    }
    // The full check reads every page of the file (seconds for a large one): once it has
    // found a file sound, later opens in this run trust it.
    const std::optional<FileIdentity> identity = identityOf(reminderFileName());
    const bool full = !identity || !soundFiles_.contains(*identity);
    // What the schema holds is checked here (a moment); the check of every page and key
    // follows in the background once the file is open.
    const schema::Check check = schema::checkFile(db_, false);
    int code = 0;
    switch (check.verdict) {
    case schema::Verdict::Valid:
        break;
    case schema::Verdict::Empty:
        code = int(runtime::ErrorCode::FileNotFound);
        runtime::setError(code);
        break;
    case schema::Verdict::NotReminder:
        code = int(runtime::ErrorCode::InvalidFile);
        runtime::setError(code);
        break;
    case schema::Verdict::KeysDamaged:
        code = int(runtime::ErrorCode::InvalidKeyFile);
        runtime::setError(code);
        break;
    case schema::Verdict::Damaged:
        code = int(runtime::ErrorCode::DriverError);
        runtime::setDriverError(QString::number(check.code), check.message);
        break;
    }
    if (code != 0) {
        db_.close();
        return code;
    }
    // A rollback journal with full syncs: the file may lie on a network share, where WAL
    // does not work, and a write cut off by a crash must come back whole or not at all.
    if (const int rc = db_.exec("PRAGMA journal_mode = DELETE"); rc != SQLITE_OK) {
        code = sqliteFailed(rc);
        db_.close();
        return code;
    }
    db_.exec("PRAGMA synchronous = FULL");
    sqlite3_busy_timeout(db_.get(), ReadBusyTimeoutMs);
    sqlite3_commit_hook(db_.get(), countCommit, &commits_);
    if (full) {
        startCheck(identity);
    }
    runtime::clearError();
    return 0;
}

int ReminderStore::createFile() {
    if (db_) {
        runtime::setError(runtime::ErrorCode::AlreadyOpen);
        return int(runtime::ErrorCode::AlreadyOpen);
    }
    if (int code = openConnection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); code != 0) {
        return code;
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
    int code = 0;
    if (rc == SQLITE_OK) {
        rc = db_.exec("COMMIT");
    }
    if (rc != SQLITE_OK) {
        code = sqliteFailed(rc);
        db_.exec("ROLLBACK");
    } else {
        runtime::clearError();
    }
    db_.close();
    return code;
}

int ReminderStore::rebuildFileKeys() {
    // The background check may find the keys damaged with the file open and shown: then
    // they are rebuilt through the open connection, the windows' reads ended first.
    const bool wasOpen = bool(db_);
    if (wasOpen) {
        releaseReads();
    } else if (int code = openConnection(SQLITE_OPEN_READWRITE); code != 0) {
        return code;
    }
    if (wasOpen) {
        sqlite3_busy_timeout(db_.get(), 0); // a lock is waited for between tries
    }
    QString message;
    const int rc = schema::rebuildKeys(db_, message);
    if (wasOpen) {
        sqlite3_busy_timeout(db_.get(), ReadBusyTimeoutMs);
    }
    int code = 0;
    const std::optional<FileIdentity> identity = identityOf(reminderFileName());
    if (rc != SQLITE_OK) {
        runtime::setDriverError(QString::number(rc), message);
        code = int(runtime::ErrorCode::DriverError);
    } else {
        // The rebuilt file is checked in full again: at its next opening, or now.
        if (identity) {
            soundFiles_.erase(*identity);
        }
        runtime::clearError();
    }
    if (!wasOpen) {
        db_.close();
    } else if (code == 0) {
        wrote(); // every key was built anew: what the windows read is read again
        startCheck(identity);
        runtime::clearError();
    }
    return code;
}

void ReminderStore::startCheck(const std::optional<FileIdentity>& identity) {
    stopCheck();
    checkIdentity_ = identity;
    checking_ = true;
    ++checkSerial_;
    const QString path = QFileInfo(reminderFileName()).absoluteFilePath();
    check_ = std::make_unique<BackgroundCheck>(path, [this] { checkFinished(); });
    const QString checkingText = QStringLiteral("Checking the reminder file...");
    runtime::setFrameStatusText(1, checkingText);
    if (QCoreApplication::instance() != nullptr) {
        checkProgress_ = std::make_unique<QTimer>();
        checkProgress_->setInterval(200);
        QObject::connect(checkProgress_.get(), &QTimer::timeout, [this, checkingText] {
            if (check_) {
                runtime::setFrameStatusText(1, checkingText +
                                                   QStringLiteral(" %1%").arg(check_->percent()));
            }
        });
        checkProgress_->start();
    }
}

void ReminderStore::checkFinished() {
    if (!check_ || !check_->done()) {
        return;
    }
    checkVerdict_ = check_->result();
    // This runs inside a call the check's own object delivers: it is deleted after it
    // (its worker has ended, so that joins at once).
    BackgroundCheck* const ended = check_.release();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ended] { delete ended; }, Qt::QueuedConnection);
    checkProgress_.reset();
    const bool sound = checkVerdict_->verdict == schema::Verdict::Valid;
    if (sound) {
        if (checkIdentity_) {
            soundFiles_.insert(*checkIdentity_);
        }
        checking_ = false; // writes go on at once; the opening reads the verdict when it runs
    }
    runtime::setFrameStatusText(1, sound ? QStringLiteral("Checking the reminder file... done")
                                         : QStringLiteral("Checking the reminder file... "
                                                          "damage found"));
    // The check read through a page cache of 64 MB on its own thread: give what the
    // allocator still keeps of it back to the system.
    ::malloc_trim(0);
}

void ReminderStore::stopCheck() {
    const bool wasRunning = bool(check_);
    check_.reset(); // interrupts a check still running and waits for its worker
    checkProgress_.reset();
    checkVerdict_.reset();
    if (wasRunning) {
        runtime::showFrameStatusMessage(QString()); // the zone rests again
    }
}

int ReminderStore::settleVerdict() {
    if (!checkVerdict_) {
        setLockTaken();
        return int(runtime::ErrorCode::DriverError);
    }
    const schema::Check& check = *checkVerdict_;
    int code = 0;
    switch (check.verdict) {
    case schema::Verdict::Valid:
        runtime::clearError();
        return 0;
    case schema::Verdict::KeysDamaged:
        code = int(runtime::ErrorCode::InvalidKeyFile);
        runtime::setError(code);
        return code;
    case schema::Verdict::Empty:
    case schema::Verdict::NotReminder:
        code = int(runtime::ErrorCode::InvalidFile);
        runtime::setError(code);
        return code;
    case schema::Verdict::Damaged:
        break;
    }
    runtime::setDriverError(QString::number(check.code), check.message);
    return int(runtime::ErrorCode::DriverError);
}

void ReminderStore::checkSettled(bool sound) {
    checking_ = false;
    unsound_ = !sound;
    checkVerdict_.reset();
}

bool ReminderStore::refuseWhileUnchecked() {
    if (checking_) {
        setLockTaken(); // the check is waited for as a lock is
        return true;
    }
    if (unsound_) {
        runtime::setDriverError(QString::number(SQLITE_CORRUPT),
                                QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)));
        return true;
    }
    return false;
}

void ReminderStore::close() {
    stopCheck();
    checking_ = false;
    unsound_ = false;
    ++checkSerial_;
    for (KeyCursor* cursor : cursors_) {
        cursor->dropStatements();
    }
    statements_.clear();
    idleStatements_.clear();
    if (db_ && sqlite3_get_autocommit(db_.get()) == 0) {
        db_.exec("ROLLBACK");
    }
    db_.close();
    owner_ = nullptr;
    implicit_ = false;
    ++writeCount_;
    ++readEpoch_;
}

SqliteStatement* ReminderStore::statement(const QByteArray& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        SqliteStatement prepared;
        if (int rc = prepared.prepare(db_.get(), sql); rc != SQLITE_OK) {
            sqliteFailed(rc);
            return nullptr;
        }
        it = statements_.emplace(sql, std::move(prepared)).first;
    }
    return &it->second;
}

SqliteStatement ReminderStore::borrowStatement(const QByteArray& sql) {
    if (auto it = idleStatements_.find(sql); it != idleStatements_.end()) {
        SqliteStatement statement = std::move(it->second);
        idleStatements_.erase(it);
        return statement;
    }
    SqliteStatement prepared;
    if (int rc = prepared.prepare(db_.get(), sql); rc != SQLITE_OK) {
        sqliteFailed(rc);
        prepared.finalize();
    }
    return prepared;
}

void ReminderStore::returnStatement(const QByteArray& sql, SqliteStatement statement) {
    if (db_ && statement) {
        idleStatements_.emplace(sql, std::move(statement));
    }
}

std::optional<schema::StoredRow> ReminderStore::readRow(std::int64_t recno, int& rc) {
    SqliteStatement* s =
        statement(QByteArray("SELECT ") + schema::Columns + " FROM reminder WHERE recno = ?");
    if (s == nullptr) {
        rc = SQLITE_ERROR;
        return std::nullopt;
    }
    s->bind(1, recno);
    rc = s->step();
    std::optional<schema::StoredRow> row;
    if (rc == SQLITE_ROW) {
        row = schema::decodeRow(*s);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        sqliteFailed(rc);
    }
    s->reset();
    return row;
}

int ReminderStore::insertRow(const ReminderRecord& record, std::int64_t& recno) {
    SqliteStatement* s = statement(InsertSql);
    if (s == nullptr) {
        return int(runtime::ErrorCode::DriverError);
    }
    int index = 1;
    for (int f = 0; f < schema::FieldCount; ++f) {
        index += schema::field(f).bind(*s, index, record);
    }
    const int rc = s->step();
    int code = 0;
    if (rc == SQLITE_DONE) {
        recno = sqlite3_last_insert_rowid(db_.get());
        wrote();
    } else {
        code = writeFailed(rc);
    }
    s->reset();
    return code;
}

int ReminderStore::updateRow(std::int64_t recno, const ReminderRecord& record,
                             const ReminderRecord& stored) {
    // Only the columns that changed: rewriting an indexed column costs its index an
    // update even when the value is the same.
    QByteArray sql = "UPDATE reminder SET ";
    bool any = false;
    for (int f = 0; f < schema::FieldCount; ++f) {
        if (schema::field(f).differs(record, stored)) {
            sql += any ? ", " : "";
            sql += schema::field(f).assignment;
            any = true;
        }
    }
    if (!any) {
        return 0;
    }
    sql += " WHERE recno = ?";
    SqliteStatement* s = statement(sql);
    if (s == nullptr) {
        return int(runtime::ErrorCode::DriverError);
    }
    int index = 1;
    for (int f = 0; f < schema::FieldCount; ++f) {
        if (schema::field(f).differs(record, stored)) {
            index += schema::field(f).bind(*s, index, record);
        }
    }
    s->bind(index, recno);
    const int rc = s->step();
    int code = 0;
    if (rc == SQLITE_DONE) {
        wrote();
    } else {
        code = writeFailed(rc);
    }
    s->reset();
    return code;
}

int ReminderStore::deleteRow(std::int64_t recno, bool& found) {
    SqliteStatement* s = statement("DELETE FROM reminder WHERE recno = ?");
    if (s == nullptr) {
        return int(runtime::ErrorCode::DriverError);
    }
    s->bind(1, recno);
    const int rc = s->step();
    int code = 0;
    found = false;
    if (rc == SQLITE_DONE) {
        found = sqlite3_changes(db_.get()) > 0;
        if (found) {
            wrote();
        }
    } else {
        code = sqliteFailed(rc);
    }
    s->reset();
    return code;
}

void ReminderStore::wrote() {
    ++writeCount_;
    ++readEpoch_;
}

void ReminderStore::releaseReadsLater() {
    QCoreApplication* app = QCoreApplication::instance();
    if (releasePending_ || app == nullptr) {
        return;
    }
    releasePending_ = true;
    QMetaObject::invokeMethod(
        releaseContext_.get(),
        [this] {
            releasePending_ = false;
            releaseReads();
        },
        Qt::QueuedConnection);
}

void ReminderStore::releaseReads() {
    for (KeyCursor* cursor : cursors_) {
        cursor->release();
    }
    ++readEpoch_;
}

void ReminderStore::attach(KeyCursor* cursor) {
    cursors_.push_back(cursor);
}

void ReminderStore::detach(KeyCursor* cursor) {
    std::erase(cursors_, cursor);
}

int ReminderStore::tryBeginImmediate(const void* owner) {
    releaseReads();
    if (const int rc = execNoWait(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        return sqliteFailed(rc);
    }
    owner_ = owner;
    runtime::clearError();
    return 0;
}

int ReminderStore::tryBegin(const void* owner) {
    if (!requireOpen()) {
        return 37;
    }
    if (owner_ == owner && !implicit_) {
        runtime::clearError();
        return 0;
    }
    if (refuseWhileUnchecked()) {
        return int(runtime::ErrorCode::DriverError);
    }
    if (owner_ != nullptr) {
        // Another window of this program holds the lock: to this thread that is the
        // same as another station holding it.
        setLockTaken();
        return int(runtime::ErrorCode::DriverError);
    }
    if (int code = tryBeginImmediate(owner); code != 0) {
        return code;
    }
    implicit_ = false;
    ++serial_;
    return 0;
}

int ReminderStore::tryBeginWrite(const void* owner, bool& implicit) {
    implicit = false;
    if (!requireOpen()) {
        return 37;
    }
    if (ownsTransaction(owner)) {
        runtime::clearError();
        return 0; // the write belongs to the owner's own transaction
    }
    if (refuseWhileUnchecked()) {
        return int(runtime::ErrorCode::DriverError);
    }
    if (owner_ != nullptr) {
        // Another window's transaction is open: a write joining it would be undone by
        // that window's roll-back. Wait for it to end, as for another station.
        setLockTaken();
        return int(runtime::ErrorCode::DriverError);
    }
    if (int code = tryBeginImmediate(owner); code != 0) {
        return code;
    }
    implicit_ = true;
    implicit = true;
    return 0;
}

void ReminderStore::finishTransaction() {
    owner_ = nullptr;
    implicit_ = false;
    ++readEpoch_;
}

int ReminderStore::tryCommit(const void* owner) {
    if (!ownsTransaction(owner)) {
        runtime::clearError();
        return 0;
    }
    releaseReads();
    const int rc = execNoWait(db_, "COMMIT");
    if (rc == SQLITE_BUSY) {
        return sqliteFailed(rc); // still open: other stations are reading
    }
    int code = 0;
    if (rc != SQLITE_OK) {
        // A commit that cannot finish is undone, and says so, rather than left hanging.
        code = sqliteFailed(rc);
        rollback(owner);
    } else {
        runtime::clearError();
        finishTransaction();
    }
    return code;
}

int ReminderStore::rollback(const void* owner) {
    if (!ownsTransaction(owner)) {
        return 0;
    }
    releaseReads();
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        db_.exec("ROLLBACK");
    }
    ++writeCount_; // what was read inside is no longer what the file holds
    finishTransaction();
    return 0;
}

} // namespace vocalert::store
