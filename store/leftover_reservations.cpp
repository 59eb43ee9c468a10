#include "store/leftover_reservations.h"

#include "core/error_state.h"
#include "core/thread.h"
#include "store/reminder_file.h"
#include "store/reservation_lock.h"
#include "store/store_context.h"

#include <cstdint>
#include <vector>

namespace vocalert::store {

namespace {

// The identifiers of the blank records: a blank REM:WORD is the lowest value of REM:KEY2,
// so they come first in its order.
std::vector<std::uint32_t> blankRecordIds(ReminderFile& file) {
    std::vector<std::uint32_t> ids;
    file.setToStart(ReminderKey::Key2);
    for (Status read = file.next(); read.ok() && wordIsBlank(file.record()); read = file.next()) {
        ids.push_back(file.record().wordId);
    }
    return ids;
}

// Reads reminder `id` into the buffer and makes it current; false when it is gone.
bool readById(ReminderFile& file, std::uint32_t id) {
    file.clear();
    file.record().wordId = id;
    file.setAtBuffer(ReminderKey::Key1);
    return file.next().ok() && file.record().wordId == id;
}

} // namespace

QCoro::Task<int> RemoveLeftoverReservations(ReminderBackend& store) {
    core::Thread own(0, core::DefaultThreadStack);
    handStore(own, store);
    ReminderFile file(own);
    std::vector<ReservationLock> free;
    for (const std::uint32_t id : blankRecordIds(file)) {
        // Held for the rest of the removal: no form can reserve the identifier meanwhile.
        if (auto lock = ReservationLock::take(store, id)) {
            free.push_back(std::move(*lock));
        }
    }
    core::clearError();
    if (free.empty()) {
        co_return 0;
    }

    const Status begun = co_await file.beginTransaction();
    if (!begun.ok()) {
        core::clearError();
        co_return 0;
    }
    int removed = 0;
    for (const ReservationLock& lock : free) {
        // Read again inside the transaction: a form that saved or took back its record
        // before it let go of the lock left no blank record with this identifier.
        if (!readById(file, lock.id()) || !wordIsBlank(file.record())) {
            continue;
        }
        const Status gone = co_await file.remove();
        if (!gone.ok()) {
            file.rollback();
            core::clearError();
            co_return 0;
        }
        ++removed;
    }
    const Status committed = co_await file.commit();
    core::clearError();
    co_return committed.ok() ? removed : 0;
}

} // namespace vocalert::store
