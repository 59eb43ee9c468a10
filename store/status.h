#pragma once
// How a store operation ended, carried with its result rather than left behind for the
// caller to read: the runtime's error code (0 success) and, for 90, the driver's own code
// and text (for REMINDER: SQLite's result code and message). A procedure that reads the
// runtime's current error fills it from the status it got (fillCurrentError), where its
// description says so.
//
// Result<T> is a value or the status of its failure, in the manner of std::expected
// (which GCC 12 lacks in C++20).

#include "core/error_state.h"

#include <QString>

#include <optional>
#include <utility>

namespace vocalert::store {

class [[nodiscard]] Status {
public:
    Status() = default; // success
    explicit Status(core::ErrorCode code) : code_(int(code)) {}
    explicit Status(int code) : code_(code) {}
    // Code 90 with the driver's code and text.
    static Status driver(QString driverCode, QString driverText) {
        Status status(core::ErrorCode::DriverError);
        status.driverCode_ = std::move(driverCode);
        status.driverText_ = std::move(driverText);
        return status;
    }

    bool ok() const { return code_ == 0; }
    int code() const { return code_; }
    bool is(core::ErrorCode code) const { return code_ == int(code); }
    const QString& driverCode() const { return driverCode_; }
    const QString& driverText() const { return driverText_; }

    // The status as the runtime describes an error (its text for the code).
    core::CurrentError error() const {
        return {code_, core::errorTextFor(code_), driverCode_, driverText_};
    }

private:
    int code_ = 0;
    QString driverCode_;
    QString driverText_;
};

// Makes `status` the runtime's current error (0 clears it); gives it back.
inline const Status& fillCurrentError(const Status& status) {
    if (status.is(core::ErrorCode::DriverError)) {
        core::setDriverError(status.driverCode(), status.driverText());
    } else {
        core::setError(status.code());
    }
    return status;
}

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    const Status& status() const { return status_; }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    // The value, or `fallback` when the operation failed.
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

private:
    std::optional<T> value_;
    Status status_;
};

} // namespace vocalert::store
