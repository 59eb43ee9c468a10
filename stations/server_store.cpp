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

using runtime::ErrorCode;

namespace {
constexpr const char* LockNotAvailable = "55P03";
} // namespace

ServerStore::ServerStore(const QString& setting)
    : setting_(setting.trimmed()), sideTables_(std::make_unique<ServerSideTables>(*this)) {
    ServerSetting read = readServerSetting(setting);
    conninfo_ = std::move(read.conninfo);
    settingProblem_ = std::move(read.problem);
}

std::unique_ptr<ServerStore> ServerStore::fromSettings() {
    const QString setting =
        runtime::IniFile(QStringLiteral("VOXNOTE.INI")).value(StationsSection, ServerKey);
    if (setting.trimmed().isEmpty()) {
        return nullptr;
    }
    return std::make_unique<ServerStore>(setting);
}

ServerStore::~ServerStore() {
    close();
}

int ServerStore::failed(const pq::Result& result) {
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
    runtime::setDriverError(QString::fromLatin1(code), message);
    return int(ErrorCode::DriverError);
}

bool ServerStore::ensureConnected() {
    if (!connectionLost_ && connection_.isOk()) {
        return true;
    }
    if (transaction_.held()) {
        // The server undid the transaction with its session: connecting again here would
        // write the rest of it on its own.
        const QString message = connection_.errorMessage();
        transactionLost();
        runtime::setDriverError(QStringLiteral("08006"),
                                message.isEmpty() ? QStringLiteral("connection lost") : message);
        return false;
    }
    const pq::ConnectStatus status =
        connection_.native() != nullptr ? connection_.reconnect() : connection_.open(conninfo_);
    if (!status.ok) {
        runtime::setDriverError(QString::fromLatin1(pq::connectFailureState(status.message)),
                                status.message);
        return false;
    }
    connectionLost_ = false;
    ++notifications_; // what was announced while the connection was down is unknown
    // The server let go of this session's reservations with the session: taken again, so
    // that no other station removes a reservation a form here still holds.
    for (const std::uint32_t id : reservations_) {
        takeReservationLock(id);
    }
    return true;
}

namespace {
// The advisory locks of reservations: a key space of their own, one key per identifier.
constexpr std::int64_t ReservationKeySpace = std::int64_t(0x5652) << 32;
} // namespace

bool ServerStore::takeReservationLock(std::uint32_t id) {
    pq::Result taken = connection_.execPrepared(
        "take_reservation", "SELECT pg_try_advisory_lock($1)",
        pq::Params().int64(ReservationKeySpace | std::int64_t(id)), pq::Format::Binary);
    return taken.hasTuples() && taken.rows() == 1 && taken.bytes(0, 0) == QByteArray(1, '\1');
}

std::optional<bool> ServerStore::tryHoldReservation(std::uint32_t id) {
    if (reservations_.contains(id)) {
        return false; // another form of this station holds it
    }
    if (!open_ || !ensureConnected() || !takeReservationLock(id)) {
        return false;
    }
    reservations_.insert(id);
    return true;
}

void ServerStore::releaseReservation(std::uint32_t id) {
    if (reservations_.erase(id) == 0 || !connection_.isOk()) {
        return;
    }
    pq::Result released = connection_.execPrepared(
        "release_reservation", "SELECT pg_advisory_unlock($1)",
        pq::Params().int64(ReservationKeySpace | std::int64_t(id)), pq::Format::Binary);
}

pq::Result ServerStore::run(const QByteArray& name, const QByteArray& sql, const pq::Params& params,
                            bool& ok, bool write) {
    ok = false;
    if (!ensureConnected()) {
        return pq::Result(connection_.errorMessage());
    }
    pq::Result result = name.isEmpty()
                            ? connection_.exec(sql, params, pq::Format::Binary)
                            : connection_.execPrepared(name, sql, params, pq::Format::Binary);
    if (result.isOk()) {
        ok = true;
        return result;
    }
    if (write && result.sqlState() == pq::SqlState::UniqueViolation) {
        runtime::setError(ErrorCode::DuplicateKey);
        return result;
    }
    failed(result);
    return result;
}

int ServerStore::connectAndCheck(bool allowEmpty) {
    if (!settingProblem_.isEmpty()) {
        runtime::setDriverError(QStringLiteral("08001"), settingProblem_);
        return int(ErrorCode::DriverError);
    }
    const pq::ConnectStatus status = connection_.open(conninfo_);
    if (!status.ok) {
        runtime::setDriverError(QString::fromLatin1(pq::connectFailureState(status.message)),
                                status.message);
        connection_.close();
        return int(ErrorCode::DriverError);
    }
    connectionLost_ = false;
    refusal_.clear();
    const ServerCheck check = checkServerSchema(connection_);
    int code = 0;
    switch (check.verdict) {
    case ServerVerdict::Valid:
        break;
    case ServerVerdict::Empty:
        code = allowEmpty ? 0 : int(ErrorCode::FileNotFound);
        break;
    case ServerVerdict::NotOurs:
        // 47 says only that the tables are not ours; which, and why, goes to the log
        // (standard error) and stays with the store for a caller that prints it.
        code = int(ErrorCode::InvalidFile);
        refusal_ = check.message;
        qWarning("server \"%s\": its reminder tables are refused (%s): %s", qUtf8Printable(name()),
                 qUtf8Printable(runtime::errorTextFor(code)), qUtf8Printable(refusal_));
        break;
    case ServerVerdict::Failed:
        runtime::setDriverError(QStringLiteral("08006"), check.message);
        code = int(ErrorCode::DriverError);
        break;
    }
    if (code != 0) {
        if (code != int(ErrorCode::DriverError)) {
            runtime::setError(code);
        }
        connection_.close();
        return code;
    }
    runtime::clearError();
    return 0;
}

store::Status ServerStore::open() {
    if (open_) {
        runtime::setError(ErrorCode::AlreadyOpen);
        return store::Status::fromCurrentError();
    }
    if (connectAndCheck(false) != 0) {
        return store::Status::fromCurrentError();
    }
    // Every station's writes announce themselves here; a station that hears one sees its
    // change mark move.
    listener_ = std::make_unique<pq::Listener>(connection_);
    QObject::connect(listener_.get(), &pq::Listener::notified, listener_.get(),
                     [this](const QByteArray&, const QByteArray&, int senderPid) {
                         if (senderPid != connection_.backendPid()) {
                             ++notifications_;
                         }
                     });
    QObject::connect(listener_.get(), &pq::Listener::connectionLost, listener_.get(),
                     [this] { connectionLost_ = true; });
    pq::Result listening = listener_->listen(ChangeChannel);
    if (!listening.isOk()) {
        failed(listening);
        listener_.reset();
        connection_.close();
        return store::Status::fromCurrentError();
    }
    sweepRecordings();
    open_ = true;
    ++writeCount_;
    reads_.advance();
    runtime::clearError();
    return {};
}

store::Status ServerStore::create() {
    if (connectAndCheck(true) != 0) {
        return store::Status::fromCurrentError();
    }
    const QString failure = createServerSchema(connection_);
    connection_.close();
    if (!failure.isEmpty()) {
        runtime::setDriverError(QStringLiteral("42000"), failure);
        return store::Status::fromCurrentError();
    }
    runtime::clearError();
    return {};
}

store::Status ServerStore::rebuildKeys() {
    const bool wasOpen = open_;
    if (!wasOpen && connectAndCheck(false) != 0) {
        return store::Status::fromCurrentError();
    }
    bool ok = false;
    pq::Result rebuilt = run({}, "REINDEX TABLE reminder", {}, ok);
    if (!wasOpen) {
        connection_.close();
    }
    if (ok) {
        runtime::clearError();
    }
    return store::Status::fromCurrentError();
}

void ServerStore::close() {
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

bool ServerStore::requireOpen() {
    if (!open_) {
        runtime::setError(ErrorCode::FileNotOpen);
        return false;
    }
    return true;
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
    return store::ChangeMark{notifications_, commits_};
}

// -- Transactions ---------------------------------------------------------------------

void ServerStore::transactionLost() {
    // The server ends the transaction of a session it lost: nothing of it was kept.
    if (transaction_.held()) {
        if (transaction_.serial() != 0) {
            lostOwner_ = transaction_.owner();
        }
        ++writeCount_;
        finishTransaction();
    }
}

void ServerStore::finishTransaction() {
    transaction_.end();
    claimPending_ = false;
    reads_.advance();
}

int ServerStore::tryTakeWriteLock() {
    if (transaction_.held()) {
        // Another window of this program holds the lock: the same as another station.
        runtime::setDriverError(QString::fromLatin1(LockNotAvailable),
                                QStringLiteral("could not obtain lock on relation \"write_lock\""));
        return int(ErrorCode::DriverError);
    }
    releaseReads();
    bool ok = false;
    pq::Result begun = run({}, "BEGIN", {}, ok);
    if (!ok) {
        return int(ErrorCode::DriverError);
    }
    pq::Result locked = run("write_lock", "LOCK TABLE write_lock IN EXCLUSIVE MODE NOWAIT", {}, ok);
    if (!ok) {
        const runtime::CurrentError lockError = runtime::currentError();
        if (connection_.isOk()) {
            pq::Result rolledBack = connection_.exec("ROLLBACK");
        }
        runtime::setDriverError(lockError.driverCode, lockError.driverText);
        return int(ErrorCode::DriverError);
    }
    runtime::clearError();
    return 0;
}

int ServerStore::failLost() {
    runtime::setDriverError(QStringLiteral("08006"),
                            QStringLiteral("the connection to the server was lost; the "
                                           "transaction was undone"));
    return int(ErrorCode::DriverError);
}

int ServerStore::tryBegin(const void* owner) {
    if (!requireOpen()) {
        return int(ErrorCode::FileNotOpen);
    }
    if (owner != nullptr && owner == lostOwner_) {
        return failLost();
    }
    if (transaction_.explicitBy(owner)) {
        runtime::clearError();
        return 0;
    }
    if (const int code = tryTakeWriteLock(); code != 0) {
        return code;
    }
    transaction_.beginExplicit(owner);
    return 0;
}

int ServerStore::tryBeginWrite(const void* owner, bool& implicit) {
    implicit = false;
    if (!requireOpen()) {
        return int(ErrorCode::FileNotOpen);
    }
    if (owner != nullptr && owner == lostOwner_) {
        return failLost();
    }
    if (ownsTransaction(owner)) {
        runtime::clearError();
        return 0;
    }
    if (const int code = tryTakeWriteLock(); code != 0) {
        return code;
    }
    transaction_.beginImplicit(owner);
    implicit = true;
    return 0;
}

int ServerStore::tryCommit(const void* owner) {
    if (owner != nullptr && owner == lostOwner_) {
        lostOwner_ = nullptr;
        return failLost();
    }
    if (!ownsTransaction(owner)) {
        runtime::clearError();
        return 0;
    }
    releaseReads();
    bool ok = false;
    pq::Result committed = run({}, "COMMIT", {}, ok);
    if (!ok) {
        // A commit that fails is undone on the server; so it is here.
        const runtime::CurrentError failure = runtime::currentError();
        rollback(owner);
        runtime::setDriverError(failure.driverCode, failure.driverText);
        return int(ErrorCode::DriverError);
    }
    ++commits_;
    finishTransaction();
    runtime::clearError();
    return 0;
}

int ServerStore::rollback(const void* owner) {
    if (owner != nullptr && owner == lostOwner_) {
        lostOwner_ = nullptr;
        return 0;
    }
    if (!ownsTransaction(owner)) {
        return 0;
    }
    releaseReads();
    if (connection_.isOk()) {
        pq::Result rolledBack = connection_.exec("ROLLBACK");
    }
    ++writeCount_;
    finishTransaction();
    return 0;
}

} // namespace vocalert::stations
