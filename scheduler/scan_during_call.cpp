#include "scheduler/scan_during_call.h"

namespace vocalert::scheduler {

ScanDuringCall::ScanDuringCall(core::Thread& thread, DueReminderScan& scan)
    : scan_(scan), ticks_(&thread) {
    // Eager: runs to its first wait for a tick and returns here.
    running_.emplace(loop());
}

QCoro::Task<> ScanDuringCall::loop() {
    while (auto minute = co_await ticks_.next()) {
        co_await scan_.PlayDueReminders(*minute);
        co_await scan_.RecordMinutesSeen();
    }
}

QCoro::Task<> ScanDuringCall::finish() {
    ticks_.stop();
    co_await std::move(*running_);
}

} // namespace vocalert::scheduler
