/*
 * Keeps an error slot for each cooperative thread and one more for code outside them. Setters and
 * readers alike pick the slot through state() at the moment of the call, so a thread reads back
 * its own error. Setting an error overwrites the whole slot.
 */
#include "core/error_state.h"

#include "core/thread.h"

namespace vocalert::core {

namespace {
// The running thread's error, or the one of code that runs on no thread.
CurrentError& state() {
    if (Thread* thread = runningThread()) {
        return thread->currentError();
    }
    static CurrentError outsideThreads;
    return outsideThreads;
}
} // namespace

QString errorTextFor(int code) {
    switch (code) {
    case 0:
        return {};
    case 2:
        return QStringLiteral("File Not Found");
    case 3:
        return QStringLiteral("Path Not Found");
    case 4:
        return QStringLiteral("Too Many Open Files");
    case 5:
        return QStringLiteral("Access Denied");
    case 33:
        return QStringLiteral("Record Not Available");
    case 37:
        return QStringLiteral("File Not Open");
    case 40:
        return QStringLiteral("Creates Duplicate Key");
    case 46:
        return QStringLiteral("Key File Must Be Rebuilt");
    case 47:
        return QStringLiteral("Invalid Record Declaration");
    case 52:
        return QStringLiteral("File Already Open");
    case 56:
        return QStringLiteral("Transaction Not Active");
    case 89:
        return QStringLiteral("Record Changed By Another Station");
    case 90:
        return QStringLiteral("File System Error");
    default:
        // Codes without a text of their own keep their number: 7 gives "Error 7".
        return QStringLiteral("Error %1").arg(code);
    }
}

void setError(int code) {
    CurrentError& e = state();
    e.code = code;
    e.text = errorTextFor(code);
    // Emptied with each new code, so driver details do not outlast the error they came with.
    e.driverCode.clear();
    e.driverText.clear();
}

void setError(ErrorCode code) {
    setError(static_cast<int>(code));
}

void setDriverError(const QString& driverCode, const QString& driverText) {
    // Must come first: setError() empties the driver fields filled below.
    setError(ErrorCode::DriverError);
    state().driverCode = driverCode;
    state().driverText = driverText;
}

void clearError() {
    setError(0);
}

const CurrentError& currentError() {
    // This refers to the live slot: the next setError() in this thread changes what the caller
    // holds.
    return state();
}

} // namespace vocalert::core
