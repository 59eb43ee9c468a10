#include "editor/guarded_update.h"

#include "core/error_state.h"
#include "store/reminder_file.h"
#include "warnings/show_warning.h"

namespace vocalert::editor {

namespace {

using store::ReminderFile;
using store::ReminderFileLabel;
using store::Status;
using warnings::Transaction;
using warnings::Warning;

// Shows a warning about the failed operation and rolls the transaction back. The box is
// composed first, from the status of the failure, and the roll-back follows at once
// rather than after the box is closed: while a box waits, other windows of the program
// go on working, and their writes would otherwise land in this transaction (and be
// undone with it), while other stations would stay locked out for as long as the box is
// open. The transaction has changed nothing at this point, so nothing is lost by it.
QCoro::Task<> warnAndRollBack(ReminderFile& file, const Status& failure, Warning warning,
                              warnings::Variant variant, QString text1, QString text2 = {}) {
    QCoro::Task<runtime::Button> box =
        warnings::showWarning(warning, variant, failure.error(), text1, text2);
    file.rollback();
    co_await box;
}

// The write and the commit of a transaction begun; a commit that fails is a write that
// failed, not a success.
QCoro::Task<Status> commitAfter(ReminderFile& file, Status written) {
    if (!written.ok()) {
        co_return written;
    }
    const Status committed = co_await file.commit();
    co_return committed;
}

} // namespace

QCoro::Task<int> GuardedUpdateReminder(core::Thread& thread,
                                       std::function<store::Status()> alsoWrite) {
    ReminderFile file(thread);
    const Status begun = co_await file.beginTransaction();
    if (!begun.ok()) {
        co_await warnAndRollBack(file, begun, Warning::TransactionFraming, Transaction::Update,
                                 QString(), ReminderFileLabel);
        co_return 1;
    }
    Status written = co_await file.put();
    if (written.ok() && alsoWrite) {
        written = alsoWrite();
    }
    const Status done = co_await commitAfter(file, written);
    if (done.ok()) {
        co_return 0;
    }
    const QString cause = done.is(core::ErrorCode::RecordChanged)
                              ? QStringLiteral("Record Changed by Another Station")
                              : ReminderFileLabel;
    co_await warnAndRollBack(file, done, Warning::UpdateOperationError, warnings::Variant(), cause);
    co_return 1;
}

QCoro::Task<int> GuardedUpdateReminder(core::Thread& thread) {
    const int result = co_await GuardedUpdateReminder(thread, {});
    co_return result;
}

QCoro::Task<int> GuardedDeleteReminder(core::Thread& thread) {
    ReminderFile file(thread);
    // The record's place in REM:KEY1, in a zero-filled block of 512 bytes.
    store::Position block(store::PositionSize, '\0');
    const store::Position current = file.position(store::ReminderKey::Key1);
    block.replace(0, current.size(), current);

    const Status begun = co_await file.beginTransaction();
    if (!begun.ok()) {
        co_await warnAndRollBack(file, begun, Warning::TransactionFraming, Transaction::Delete,
                                 QString(), ReminderFileLabel);
        co_return 1;
    }
    // Only the record re-read from the block is deleted: when it is gone (another station
    // deleted it), nothing else is.
    Status removed = file.reget(block);
    if (removed.ok()) {
        removed = co_await file.remove();
    }
    const Status done = co_await commitAfter(file, removed);
    if (done.ok()) {
        co_return 0;
    }
    co_await warnAndRollBack(file, done, Warning::DeleteOperationError, warnings::Variant(),
                             ReminderFileLabel);
    co_return 1;
}

} // namespace vocalert::editor
