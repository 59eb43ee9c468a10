#pragma once
// The runtime's current error: every file, list and report operation leaves a code here
// (0 = success) and its text, which the caller tests at once. Code 90 also carries the
// driver's own code and text (for the reminder file: SQLite's result code and message).
//
// Each cooperative thread has its own current error (see thread.h): while a procedure
// waits between a failure and its report (in a box, for the next event), the operations of
// other windows leave theirs in their own threads. Code that runs outside any thread (at
// start-up, in a plain test) shares one more.

#include <QString>

namespace vocalert::core {

// Every code the program sets or tells apart, with its runtime text (errorTextFor).
enum class ErrorCode : int {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    NoRecord = 33,
    FileNotOpen = 37,
    DuplicateKey = 40,
    InvalidKeyFile = 46,
    InvalidFile = 47,
    AlreadyOpen = 52,
    TransactionNotActive = 56,
    RecordChanged = 89,
    DriverError = 90,
};

struct CurrentError {
    int code = 0;
    QString text;       // the runtime's text for the code; empty for 0
    QString driverCode; // only for code 90
    QString driverText; // only for code 90
};

// The runtime's text for an error code ("" for 0).
QString errorTextFor(int code);

void setError(int code);
void setError(ErrorCode code);
// Code 90 with the driver's own code and text.
void setDriverError(const QString& driverCode, const QString& driverText);
void clearError();

const CurrentError& currentError();
inline int errorCode() {
    return currentError().code;
}
inline bool errorIs(ErrorCode code) {
    return currentError().code == static_cast<int>(code);
}

} // namespace vocalert::core
