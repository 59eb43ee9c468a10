// Opening, closing and the transactions of the store on a server.
#include "stations/server_store.h"

#include "core/error_state.h"
#include "core/ini_file.h"
#include "pq/password_mask.h"
#include "pq/sql_state.h"
#include "stations/server_schema.h"
#include "stations/server_setting.h"
#include "stations/server_side_tables.h"

#include <QtGlobal>

namespace vocalert::stations {

using core::ErrorCode;

namespace {
// Keeps one PostgreSQL session for the store and decides who may write through it. Statements
// mostly run through query, which first has connected restore a dead session, unless a transaction
// went down with it; failure turns an error into a status and notes a lost connection. A write
// starts with tryBegin or tryBeginWrite, which take the server's write lock, and ends with
// tryCommit or rollback by the same owner. The counters and the read epoch move along the way, so
// that holders of earlier reads can tell they are out of date.
constexpr const char* LockNotAvailable = "55P03";
} // namespace

// A refused setting does not stop the construction: its reason waits in settingProblem_, and
// connectAndCheck returns it as 08001 before it tries to connect.
ServerStore::ServerStore(const QString& setting)
    : setting_(setting.trimmed()), sideTables_(std::make_unique<ServerSideTables>(*this)) {
    ServerSetting read = readServerSetting(setting);
    conninfo_ = std::move(read.conninfo);
    settingProblem_ = std::move(read.problem);
}

std::unique_ptr<ServerStore> ServerStore::fromSettings() {
    const QString setting =
        core::IniFile(QStringLiteral("VOXNOTE.INI")).value(StationsSection, ServerKey);
    // A setting of blanks alone counts as no server, and the caller gets a null pointer rather
    // than a store that cannot open.
    if (setting.trimmed().isEmpty()) {
        return nullptr;
    }
    return std::make_unique<ServerStore>(setting);
}

ServerStore::~ServerStore() {
    close();
}

// Changes state as well as translating: a lost connection marks the session for reconnecting and
// ends the local transaction. libpq has no SQLSTATE for a failure the server never reported, so an
// empty code becomes 08006.
store::Status ServerStore::failure(const pq::Result& result) {
    QByteArray code = result.sqlStateCode();
    if (result.sqlState() == pq::SqlState::ConnectionLost) {
        connectionLost_ = true;
        if (code.isEmpty()) {
            code = "08006";
        }
        transactionLost();
    }
    QString message = result.message();
    if (message.isEmpty()) {
        message = connection_.errorMessage();
    }
    return store::Status::driver(QString::fromLatin1(code), message);
}

store::Status ServerStore::connected() {
    // Both tests are needed: the listener or an earlier failure may have noted the loss in
    // connectionLost_, while isOk tells what the connection itself knows.
    if (!connectionLost_ && connection_.isOk()) {
        return {};
    }
    if (transaction_.held()) {
        // The server undid the transaction with its session: connecting again here would
        // write the rest of it on its own.
        const QString message = connection_.errorMessage();
        transactionLost();
        return store::Status::driver(QStringLiteral("08006"),
                                     message.isEmpty() ? QStringLiteral("connection lost")
                                                       : message);
    }
    // A connection with no native handle has nothing to reconnect, so it is opened from conninfo_
    // instead.
    const pq::ConnectStatus status =
        connection_.native() != nullptr ? connection_.reconnect() : connection_.open(conninfo_);
    if (!status.ok) {
        return store::Status::driver(QString::fromLatin1(pq::connectFailureState(status.message)),
                                     status.message);
    }
    connectionLost_ = false;
    ++notifications_; // what was announced while the connection was down is unknown
    // The server let go of this session's reservations with the session: taken again, so
    // that no other station removes a reservation a form here still holds.
    for (const std::uint32_t id : reservations_) {
        takeReservationLock(id);
    }
    return {};
}

namespace {
// The advisory locks of reservations: a key space of their own, one key per identifier.
constexpr std::int64_t ReservationKeySpace = std::int64_t(0x5652) << 32;
} // namespace

// The identifier fills the low 32 bits beneath the key space, so two identifiers never share a
// key: 7 gives 0x565200000007. The function answers at once instead of waiting, and a binary
// boolean is a single byte, 1 for a lock obtained.
bool ServerStore::takeReservationLock(std::uint32_t id) {
    pq::Result taken = connection_.execPrepared(
        "take_reservation", "SELECT pg_try_advisory_lock($1)",
        pq::Params().int64(ReservationKeySpace | std::int64_t(id)), pq::Format::Binary);
    return taken.hasTuples() && taken.rows() == 1 && taken.bytes(0, 0) == QByteArray(1, '\1');
}

std::optional<bool> ServerStore::tryHoldReservation(std::uint32_t id) {
    // This set has to be asked first, because PostgreSQL grants an advisory lock again to the
    // session that already has it; the server alone would let two forms here hold one identifier.
    if (reservations_.contains(id)) {
        return false; // another form of this station holds it
    }
    // A closed store or a failed connection gives the same false as an identifier taken by another
    // station.
    if (!open_ || !connected().ok() || !takeReservationLock(id)) {
        return false;
    }
    reservations_.insert(id);
    return true;
}

void ServerStore::releaseReservation(std::uint32_t id) {
    // The identifier leaves the set even when the connection is down, so a later reconnect does
    // not take its lock again. The server drops advisory locks when their session ends.
    if (reservations_.erase(id) == 0 || !connection_.isOk()) {
        return;
    }
    pq::Result released = connection_.execPrepared(
        "release_reservation", "SELECT pg_advisory_unlock($1)",
        pq::Params().int64(ReservationKeySpace | std::int64_t(id)), pq::Format::Binary);
}

// A statement with a name is prepared under it, and one without runs directly. With write set, a
// unique violation becomes DuplicateKey; otherwise it goes through failure like other errors.
store::Result<pq::Result> ServerStore::query(const QByteArray& name, const QByteArray& sql,
                                             const pq::Params& params, bool write) {
    if (store::Status status = connected(); !status.ok()) {
        return status;
    }
    pq::Result result = name.isEmpty()
                            ? connection_.exec(sql, params, pq::Format::Binary)
                            : connection_.execPrepared(name, sql, params, pq::Format::Binary);
    if (result.isOk()) {
        return store::Result<pq::Result>(std::move(result));
    }
    if (write && result.sqlState() == pq::SqlState::UniqueViolation) {
        return store::Status(ErrorCode::DuplicateKey);
    }
    return failure(result);
}

// Success leaves the connection open for the caller, and failure closes it. allowEmpty lets create
// go on with a server that has no tables yet, which open reports as FileNotFound.
store::Status ServerStore::connectAndCheck(bool allowEmpty) {
    if (!settingProblem_.isEmpty()) {
        return store::Status::driver(QStringLiteral("08001"), settingProblem_);
    }
    const pq::ConnectStatus status = connection_.open(conninfo_);
    if (!status.ok) {
        connection_.close();
        return store::Status::driver(QString::fromLatin1(pq::connectFailureState(status.message)),
                                     status.message);
    }
    connectionLost_ = false;
    refusal_.clear();
    const ServerCheck check = checkServerSchema(connection_);
    store::Status checked;
    switch (check.verdict) {
    case ServerVerdict::Valid:
        break;
    case ServerVerdict::Empty:
        if (!allowEmpty) {
            checked = store::Status(ErrorCode::FileNotFound);
        }
        break;
    case ServerVerdict::NotOurs:
        // 47 says only that the tables are not ours; which, and why, goes to the log
        // (standard error) and stays with the store for a caller that prints it.
        checked = store::Status(ErrorCode::InvalidFile);
        refusal_ = check.message;
        // The log gets name(), which masks the password, and not setting_ itself.
        qWarning("server \"%s\": its reminder tables are refused (%s): %s", qUtf8Printable(name()),
                 qUtf8Printable(checked.error().text), qUtf8Printable(refusal_));
        break;
    case ServerVerdict::Failed:
        checked = store::Status::driver(QStringLiteral("08006"), check.message);
        break;
    }
    if (!checked.ok()) {
        connection_.close();
    }
    return checked;
}

store::Status ServerStore::open() {
    if (open_) {
        return store::Status(ErrorCode::AlreadyOpen);
    }
    if (store::Status connected = connectAndCheck(false); !connected.ok()) {
        return connected;
    }
    // Every station's writes announce themselves here; a station that hears one sees its
    // change mark move.
    listener_ = std::make_unique<pq::Listener>(connection_);
    QObject::connect(listener_.get(), &pq::Listener::notified, listener_.get(),
                     [this](const QByteArray&, const QByteArray&, int senderPid) {
                         // PostgreSQL also delivers a notification to the session that sent it.
                         // This station's own writes are left out here because commits_ counts
                         // them.
                         if (senderPid != connection_.backendPid()) {
                             ++notifications_;
                         }
                     });
    QObject::connect(listener_.get(), &pq::Listener::connectionLost, listener_.get(),
                     [this] { connectionLost_ = true; });
    pq::Result listening = listener_->listen(ChangeChannel);
    if (!listening.isOk()) {
        store::Status failed = failure(listening);
        // The listener works on connection_, so it goes before the connection is closed; close()
        // keeps the same order.
        listener_.reset();
        connection_.close();
        return failed;
    }
    sweepRecordings();
    open_ = true;
    ++writeCount_;
    reads_.advance();
    return {};
}

// The connection is closed again whether or not the tables were made, so the store still has to be
// opened afterwards.
store::Status ServerStore::create() {
    if (store::Status connected = connectAndCheck(true); !connected.ok()) {
        return connected;
    }
    const QString failure = createServerSchema(connection_);
    connection_.close();
    if (!failure.isEmpty()) {
        return store::Status::driver(QStringLiteral("42000"), failure);
    }
    return {};
}

store::Status ServerStore::rebuildKeys() {
    // On a closed store the rebuild makes a checked connection for itself and closes it
    // afterwards; an open store keeps its session.
    const bool wasOpen = open_;
    if (!wasOpen) {
        if (store::Status connected = connectAndCheck(false); !connected.ok()) {
            return connected;
        }
    }
    const store::Result<pq::Result> rebuilt = query({}, "REINDEX TABLE reminder", {});
    if (!wasOpen) {
        connection_.close();
    }
    return rebuilt.status();
}

void ServerStore::close() {
    // Statements are dropped and a held transaction is rolled back while the connection still
    // exists. The reservations need no unlocking, since their locks end with the session.
    reads_.dropStatements();
    if (transaction_.held() && connection_.isOk()) {
        pq::Result rolledBack = connection_.exec("ROLLBACK");
    }
    listener_.reset();
    connection_.close();
    transaction_.end();
    lostOwner_ = nullptr;
    reservations_.clear();
    open_ = false;
    ++writeCount_;
    reads_.advance();
}

store::Status ServerStore::requireOpen() const {
    return open_ ? store::Status() : store::Status(ErrorCode::FileNotOpen);
}

void ServerStore::wrote() {
    ++writeCount_;
    reads_.advance();
}

QString ServerStore::location() const {
    return pq::maskPassword(QString::fromUtf8(conninfo_));
}

QString ServerStore::name() const {
    return pq::maskPassword(setting_);
}

std::optional<store::ChangeMark> ServerStore::changeMark() const {
    if (!open_) {
        return std::nullopt;
    }
    // The first number moves with other stations' announcements and after a reconnect, the second
    // with commits made here, so a change from either side alters the mark.
    return store::ChangeMark{notifications_, commits_};
}

// -- Transactions ---------------------------------------------------------------------

void ServerStore::transactionLost() {
    // The server ends the transaction of a session it lost: nothing of it was kept.
    if (transaction_.held()) {
        // The remembered owner learns of the loss later. If its connection drops between two
        // writes, its next tryBeginWrite fails with 08006, its tryCommit fails once more and
        // clears the mark, and then it can begin anew.
        if (transaction_.serial() != 0) {
            lostOwner_ = transaction_.owner();
        }
        ++writeCount_;
        finishTransaction();
    }
}

// Clears local state only and sends nothing: COMMIT or ROLLBACK has gone out before, or the
// session is lost.
void ServerStore::finishTransaction() {
    transaction_.end();
    claimPending_ = false;
    reads_.advance();
}

store::Status ServerStore::tryTakeWriteLock() {
    // The server could not refuse this case, because a session's locks do not conflict with each
    // other.
    if (transaction_.held()) {
        // Another window of this program holds the lock: the same as another station.
        return store::Status::driver(
            QString::fromLatin1(LockNotAvailable),
            QStringLiteral("could not obtain lock on relation \"write_lock\""));
    }
    releaseReads();
    if (const store::Result<pq::Result> begun = query({}, "BEGIN", {}); !begun.ok()) {
        return begun.status();
    }
    // EXCLUSIVE conflicts with itself but still allows plain reads of the table. The lock lasts
    // until the transaction ends, so there is no separate unlock.
    const store::Result<pq::Result> locked =
        query("write_lock", "LOCK TABLE write_lock IN EXCLUSIVE MODE NOWAIT", {});
    if (!locked.ok()) {
        // BEGIN has already opened a transaction, and after the failed LOCK the server would
        // refuse further statements until it is rolled back.
        if (connection_.isOk()) {
            pq::Result rolledBack = connection_.exec("ROLLBACK");
        }
        return locked.status();
    }
    return {};
}

store::Status ServerStore::lostStatus() {
    return store::Status::driver(QStringLiteral("08006"),
                                 QStringLiteral("the connection to the server was lost; the "
                                                "transaction was undone"));
}

store::Status ServerStore::tryBegin(const store::LockOwner& owner) {
    if (!open_) {
        return store::Status(ErrorCode::FileNotOpen);
    }
    if (lostOwner_ == &owner) {
        return lostStatus();
    }
    // A repeated begin by the same owner succeeds without nesting, so a single commit ends it.
    if (transaction_.explicitBy(owner)) {
        return {};
    }
    if (store::Status locked = tryTakeWriteLock(); !locked.ok()) {
        return locked;
    }
    transaction_.beginExplicit(owner);
    return {};
}

// True means that this call began a transaction, which the caller must end. False means that the
// owner already has one, which stays open for whoever began it.
store::Result<bool> ServerStore::tryBeginWrite(const store::LockOwner& owner) {
    if (!open_) {
        return store::Status(ErrorCode::FileNotOpen);
    }
    if (lostOwner_ == &owner) {
        return lostStatus();
    }
    if (ownsTransaction(owner)) {
        return false;
    }
    if (store::Status locked = tryTakeWriteLock(); !locked.ok()) {
        return locked;
    }
    transaction_.beginImplicit(owner);
    return true;
}

store::Status ServerStore::tryCommit(const store::LockOwner& owner) {
    if (lostOwner_ == &owner) {
        // The loss is reported to the commit once; clearing the mark lets the owner begin again.
        lostOwner_ = nullptr;
        return lostStatus();
    }
    // Committing without a transaction of one's own succeeds and does nothing.
    if (!ownsTransaction(owner)) {
        return {};
    }
    releaseReads();
    if (const store::Result<pq::Result> committed = query({}, "COMMIT", {}); !committed.ok()) {
        // A commit that fails is undone on the server; so it is here.
        rollback(owner);
        return committed.status();
    }
    ++commits_;
    finishTransaction();
    return {};
}

void ServerStore::rollback(const store::LockOwner& owner) {
    if (lostOwner_ == &owner) {
        lostOwner_ = nullptr;
        return;
    }
    if (!ownsTransaction(owner)) {
        return;
    }
    releaseReads();
    if (connection_.isOk()) {
        pq::Result rolledBack = connection_.exec("ROLLBACK");
    }
    // Rows read inside the transaction may show changes that are now undone, so the count moves
    // although nothing was written.
    ++writeCount_;
    finishTransaction();
}

} // namespace vocalert::stations
