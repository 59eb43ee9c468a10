#include "store/minute_claim.h"

#include "core/error_state.h"
#include "store/lock_wait.h"
#include "store/reminder_check.h"
#include "store/reminder_thread_state.h"
#include "store/scan_mark.h"
#include "store/side_tables.h"

namespace vocalert::store {

namespace {

// Sets `error` again after a roll-back, which may have changed the current one.
void setAgain(const runtime::CurrentError& error) {
    if (error.code == int(runtime::ErrorCode::DriverError)) {
        runtime::setDriverError(error.driverCode, error.driverText);
    } else {
        runtime::setError(error.code);
    }
}

} // namespace

int claimUnderWriteLock(ReminderBackend& store, const void* owner, qint64 minute,
                        MinuteClaim& claim) {
    if (const int begun = store.tryBegin(owner); begun != 0) {
        return begun;
    }
    const Result<std::optional<qint64>> mark = store.sideTables().readScanMark();
    // A mark that cannot be read is no mark: the minute plays, as it did before the mark.
    if (markCovers(mark.valueOr(std::nullopt), minute)) {
        store.rollback(owner);
        runtime::clearError();
        claim = MinuteClaim::Taken;
        return 0;
    }
    if (const Status written = store.sideTables().writeScanMark(minute); !written.ok()) {
        const runtime::CurrentError failure = runtime::currentError();
        store.rollback(owner);
        setAgain(failure);
        return failure.code;
    }
    claim = MinuteClaim::Claimed;
    return 0;
}

QCoro::Task<Result<MinuteClaim>> ReminderFile::claimMinute(qint64 minute) {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    // No write reaches a file before its check has found it sound.
    co_await waitForFileCheck(store, false);
    MinuteClaim claim = MinuteClaim::Taken;
    const int code =
        co_await retryWhileLocked([&] { return store.tryClaimMinute(state, minute, claim); });
    if (code != 0) {
        // A claim made but still waiting for the write lock is given up.
        const runtime::CurrentError failure = runtime::currentError();
        store.rollback(state);
        setAgain(failure);
        co_return Status::fromCurrentError();
    }
    co_return claim;
}

} // namespace vocalert::store
