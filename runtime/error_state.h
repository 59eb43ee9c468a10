#pragma once
// The runtime's current error: every file, list and report operation leaves a code here
// (0 = success) and its text, which the caller tests at once. Code 90 also carries the
// driver's own code and text (for the reminder file: SQLite's result code and message).

#include <QString>

namespace vocalert::runtime {

// The codes the program tells apart. Other numbers may occur (5, access denied, say);
// they are carried as plain ints.
enum class ErrorCode : int {
    None = 0,
    FileNotFound = 2,
    AccessDenied = 5,
    NoRecord = 33,
    DuplicateKey = 40,
    InvalidKeyFile = 46,
    InvalidFile = 47,
    AlreadyOpen = 52,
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

} // namespace vocalert::runtime
