#include "store/reminder_check.h"

#include "runtime/wait_cursor.h"
#include "store/current_store.h"
#include "store/lock_wait.h"

#include <optional>

namespace vocalert::store {

QCoro::Task<> waitForFileCheck(bool waitCursor) {
    const ReminderBackend& store = currentBackend();
    if (!store.checking()) {
        co_return;
    }
    std::optional<runtime::WaitCursor> cursor;
    if (waitCursor) {
        cursor.emplace();
    }
    while (store.checking()) {
        co_await pause(LockRetryMs);
    }
}

} // namespace vocalert::store
