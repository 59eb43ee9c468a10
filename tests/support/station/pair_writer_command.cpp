// The station as a program that keeps writing while its server comes and goes: every
// interval one transaction of two reminders, its outcome printed, the station going on
// whatever the outcome.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/station_commands.h"

#include "core/thread.h"
#include "shell/program_store.h"
#include "store/reminder_file.h"
#include "store/store_context.h"

#include <cstdio>

namespace vocalert::testing::station {

namespace {

// Adds reminder `wordId` in the open transaction.
store::Status addOne(store::ReminderFile& file, std::uint32_t wordId) {
    file.clear();
    file.record().wordId = wordId;
    store::setWordText(file.record(), QStringLiteral("pair row %1").arg(wordId));
    return finishWith(file.add());
}

void report(std::uint32_t pair, const char* what, const store::Status& status) {
    const core::CurrentError error = status.error();
    // libpq's texts run over several lines: one line for each outcome.
    std::printf("failed %u %s: %d %s %s\n", pair, what, error.code, qPrintable(error.driverCode),
                qPrintable(error.driverText.simplified()));
    std::fflush(stdout);
}

} // namespace

int writePairs(int intervalMs) {
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    store::ReminderFile file(thread);
    for (std::uint32_t pair = 1;; ++pair) {
        const store::Status begun = finishWith(file.beginTransaction());
        if (!begun.ok()) {
            report(pair, "begin", begun);
        } else {
            store::Status added = addOne(file, pair * 10);
            if (added.ok()) {
                added = addOne(file, pair * 10 + 1);
            }
            if (!added.ok()) {
                report(pair, "add", added);
                file.rollback();
            } else {
                const store::Status committed = finishWith(file.commit());
                if (committed.ok()) {
                    std::printf("ok %u\n", pair);
                    std::fflush(stdout);
                } else {
                    report(pair, "commit", committed);
                }
            }
        }
        // The pace of the writes, with the event loop running meanwhile.
        spinFor(intervalMs);
    }
}

} // namespace vocalert::testing::station
