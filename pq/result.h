#pragma once
// The result of one statement (owns its PGresult): whether it succeeded, the server's
// error (its SQLSTATE, the kind of it and its primary message) and the rows it gave.
//
// Column values are read by row and column index. A column comes in the format that the
// statement asked for; bytes() and the integer readers accept both, so a caller need not
// know which one the statement used.

#include "pq/sql_state.h"

#include <QByteArray>
#include <QString>

#include <libpq-fe.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace vocalert::pq {

class [[nodiscard]] Result {
public:
    // No result: the statement never reached a server (there was no connection). `message`
    // says why.
    explicit Result(QString message = {});
    // Takes `result` over. `connectionLost`: the connection was found dead while the
    // statement ran (its error need not carry a connection SQLSTATE then).
    Result(PGresult* result, bool connectionLost);
    Result(Result&& other) noexcept
        : result_(std::exchange(other.result_, nullptr)), connectionLost_(other.connectionLost_),
          clientMessage_(std::move(other.clientMessage_)) {}
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result();

    // PGRES_FATAL_ERROR when there is no result.
    ExecStatusType status() const;
    // A command that returns no rows, or a query that returned its rows (maybe none).
    bool isOk() const { return isCommandOk() || hasTuples(); }
    bool isCommandOk() const { return status() == PGRES_COMMAND_OK; }
    bool hasTuples() const { return status() == PGRES_TUPLES_OK; }

    // The five-character SQLSTATE of the error ("23505"); empty without one.
    QByteArray sqlStateCode() const;
    // None for a result that is ok; ConnectionLost for any failure on a dead connection.
    SqlState sqlState() const;
    // The server's primary message ("duplicate key value violates unique constraint ..."),
    // else libpq's own text; empty for a result that is ok.
    QString message() const;

    int rows() const;
    int columns() const;
    // The rows an INSERT, UPDATE or DELETE touched; 0 for other commands.
    std::int64_t affectedRows() const;

    bool isNull(int row, int column) const;
    // The value's bytes: a binary column as sent, a text bytea column decoded from its
    // escaped form, any other text column as its text. Empty for NULL.
    QByteArray bytes(int row, int column) const;
    // An int2, int4 or int8 column, binary or text (text: any column holding a decimal
    // number). nullopt for NULL, another type or a value out of range.
    std::optional<std::int64_t> int64(int row, int column) const;
    std::optional<std::int32_t> int32(int row, int column) const;

    PGresult* get() const { return result_; }

private:
    bool holds(int row, int column) const;

    PGresult* result_ = nullptr;
    bool connectionLost_ = false;
    QString clientMessage_; // why there is no result
};

} // namespace vocalert::pq
