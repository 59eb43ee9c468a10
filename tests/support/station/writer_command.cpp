// The station as a writer that never stops: a test kills it in the middle of a
// transaction, as a program that dies while it writes.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/station_commands.h"

#include "core/thread.h"
#include "shell/program_store.h"
#include "store/reminder_file.h"
#include "store/store_context.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace vocalert::testing::station {

int writeForever(int rows) {
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    store::ReminderFile file(thread);
    for (std::uint32_t batch = 1;; ++batch) {
        if (!file.tryBeginTransaction().ok()) {
            // The test program holds the lock: this transaction is tried again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --batch;
            continue;
        }
        for (int i = 0; i < rows; ++i) {
            if (i == rows / 2) {
                std::printf("mid %u\n", batch);
                std::fflush(stdout);
            }
            file.clear();
            file.record().wordId = batch * 100000 + std::uint32_t(i);
            store::setWordText(file.record(), QStringLiteral("batch %1 row %2").arg(batch).arg(i));
            file.record().date = std::int32_t(batch);
            const store::Status added = finishWith(file.add());
            if (!added.ok()) {
                return failed("add", added.error());
            }
        }
        const store::Status committed = finishWith(file.commit());
        if (!committed.ok()) {
            return failed("commit", committed.error());
        }
    }
}

} // namespace vocalert::testing::station
