#include "store/guarded_update.h"

#include "runtime/error_state.h"
#include "store/reminder_file.h"
#include "store/warnings.h"

namespace vocalert::store {

namespace {

// Shows a warning about the failed operation and rolls the transaction back. The box is
// composed first, from the error of the failure, and the roll-back follows at once
// rather than after the box is closed: while a box waits, other windows of the program
// go on working, and their writes would otherwise land in this transaction (and be
// undone with it), while other stations would stay locked out for as long as the box is
// open. The transaction has changed nothing at this point, so nothing is lost by it.
QCoro::Task<> warnAndRollBack(ReminderFile& file, int number, const QString& text1,
                              const QString& text2 = {}) {
    QCoro::Task<int> box = ShowWarning(number, text1, text2);
    file.rollback();
    co_await box;
}

} // namespace

QCoro::Task<int> GuardedUpdateReminder(runtime::Thread& thread) {
    ReminderFile file(thread);
    co_await file.beginTransaction();
    if (runtime::errorCode() != 0) {
        co_await warnAndRollBack(file, WarningTransactionFraming, QStringLiteral("Update"),
                                 ReminderFileLabel);
        co_return 1;
    }
    co_await file.put();
    if (runtime::errorCode() == 0) {
        // A commit that fails is a write that failed, not a success.
        co_await file.commit();
        if (runtime::errorCode() == 0) {
            co_return 0;
        }
    }
    if (runtime::errorIs(runtime::ErrorCode::RecordChanged)) {
        co_await warnAndRollBack(file, WarningUpdateOperationError,
                                 QStringLiteral("Record Changed by Another Station"));
    } else {
        co_await warnAndRollBack(file, WarningUpdateOperationError, ReminderFileLabel);
    }
    co_return 1;
}

QCoro::Task<int> GuardedDeleteReminder(runtime::Thread& thread) {
    ReminderFile file(thread);
    // The record's place in REM:KEY1, in a zero-filled block of 512 bytes.
    Position block(PositionSize, '\0');
    const Position current = file.position(ReminderKey::Key1);
    block.replace(0, current.size(), current);

    co_await file.beginTransaction();
    if (runtime::errorCode() != 0) {
        co_await warnAndRollBack(file, WarningTransactionFraming, QStringLiteral("Delete"),
                                 ReminderFileLabel);
        co_return 1;
    }
    // Only the record re-read from the block is deleted: when it is gone (another station
    // deleted it), nothing else is.
    file.reget(block);
    if (runtime::errorCode() == 0) {
        co_await file.remove();
    }
    if (runtime::errorCode() == 0) {
        co_await file.commit();
        if (runtime::errorCode() == 0) {
            co_return 0;
        }
    }
    co_await warnAndRollBack(file, WarningDeleteOperationError, ReminderFileLabel);
    co_return 1;
}

} // namespace vocalert::store
