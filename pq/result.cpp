/*
 * Wraps a PGresult, or the reason there is none, behind readers that need no check beforehand.
 * Errors are judged from the result's status, the connection flag taken at construction and the
 * SQLSTATE, in that order. Value readers first pass through isNull, which also covers bad indexes
 * and a missing result, and then decode by the column's format and type.
 */
#include "pq/result.h"

#include "pq/format.h"
#include "pq/type_oids.h"

#include <QtEndian>

#include <limits>

namespace vocalert::pq {

// Marked as connection lost, so sqlState reports ConnectionLost although no server sent a code.
Result::Result(QString message) : connectionLost_(true), clientMessage_(std::move(message)) {}

Result::Result(PGresult* result, bool connectionLost)
    : result_(result), connectionLost_(connectionLost) {
    if (result_ == nullptr) {
        // libpq gives no result only when it could not allocate one.
        clientMessage_ = QStringLiteral("out of memory");
    }
}

Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        // The old result is released before the new one is taken over; without the self-check,
        // assigning an object to itself would free the result it is meant to keep.
        PQclear(result_);
        result_ = std::exchange(other.result_, nullptr);
        connectionLost_ = other.connectionLost_;
        clientMessage_ = std::move(other.clientMessage_);
    }
    return *this;
}

Result::~Result() {
    PQclear(result_);
}

ExecStatusType Result::status() const {
    return result_ != nullptr ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
}

QByteArray Result::sqlStateCode() const {
    if (result_ == nullptr) {
        return {};
    }
    // PQresultErrorField gives a null pointer when the field is absent, and QByteArray turns that
    // into an empty array.
    return QByteArray(PQresultErrorField(result_, PG_DIAG_SQLSTATE));
}

SqlState Result::sqlState() const {
    if (isOk()) {
        return SqlState::None;
    }
    // Checked ahead of the code, so a failure on a dead connection is ConnectionLost even if its
    // SQLSTATE says something else or is absent.
    if (connectionLost_) {
        return SqlState::ConnectionLost;
    }
    const SqlState state = sqlStateFromCode(sqlStateCode());
    // An error without a code is libpq's own (out of memory, a call out of turn).
    return state == SqlState::None ? SqlState::Other : state;
}

QString Result::message() const {
    if (isOk()) {
        return {};
    }
    if (result_ == nullptr) {
        return clientMessage_;
    }
    if (const char* primary = PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY)) {
        return QString::fromUtf8(primary);
    }
    return QString::fromUtf8(PQresultErrorMessage(result_)).trimmed();
}

int Result::rows() const {
    return result_ != nullptr ? PQntuples(result_) : 0;
}

int Result::columns() const {
    return result_ != nullptr ? PQnfields(result_) : 0;
}

std::int64_t Result::affectedRows() const {
    if (result_ == nullptr) {
        return 0;
    }
    // PQcmdTuples returns the count as text, and an empty string converts to 0.
    return QByteArray(PQcmdTuples(result_)).toLongLong();
}

bool Result::holds(int row, int column) const {
    return row >= 0 && row < rows() && column >= 0 && column < columns();
}

bool Result::isNull(int row, int column) const {
    // A cell outside the result counts as NULL. The range check must come first, because it keeps
    // PQgetisnull from being called with a null result or a bad index.
    return !holds(row, column) || PQgetisnull(result_, row, column) != 0;
}

QByteArray Result::bytes(int row, int column) const {
    if (isNull(row, column)) {
        return {};
    }
    const char* value = PQgetvalue(result_, row, column);
    const int length = PQgetlength(result_, row, column);
    // In text format a bytea arrives escaped: the text \x4142 is decoded to the two bytes AB. A
    // binary column skips this and is copied by its length, so embedded zero bytes survive.
    if (PQfformat(result_, column) == int(Format::Text) && PQftype(result_, column) == oid::Bytea) {
        std::size_t size = 0;
        unsigned char* decoded =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &size);
        if (decoded == nullptr) {
            return {};
        }
        QByteArray out(reinterpret_cast<const char*>(decoded), qsizetype(size));
        PQfreemem(decoded);
        return out;
    }
    return QByteArray(value, length);
}

std::optional<std::int64_t> Result::int64(int row, int column) const {
    if (isNull(row, column)) {
        return std::nullopt;
    }
    const char* value = PQgetvalue(result_, row, column);
    const int length = PQgetlength(result_, row, column);
    if (PQfformat(result_, column) == int(Format::Text)) {
        bool ok = false;
        const qlonglong number = QByteArray(value, length).toLongLong(&ok);
        return ok ? std::optional<std::int64_t>(number) : std::nullopt;
    }
    const Oid type = PQftype(result_, column);
    // Type and length must both match before the bytes are read as a number. Each width is read as
    // its own signed type and then widened, so an int2 of FF FE gives -2 and not 65534.
    if (type == oid::Int8 && length == 8) {
        return qFromBigEndian<qint64>(value);
    }
    if (type == oid::Int4 && length == 4) {
        return qFromBigEndian<qint32>(value);
    }
    if (type == oid::Int2 && length == 2) {
        return qFromBigEndian<qint16>(value);
    }
    return std::nullopt;
}

std::optional<std::int32_t> Result::int32(int row, int column) const {
    const std::optional<std::int64_t> value = int64(row, column);
    // Read wide and then narrowed only if it fits: 2147483647 is returned, while 2147483648 gives
    // nullopt instead of wrapping to a negative number.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return std::int32_t(*value);
}

} // namespace vocalert::pq
