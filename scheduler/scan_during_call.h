#pragma once
// The minute scan of a list window goes on while the window waits for a procedure it
// called (the update form, the help viewer): the window takes no event meanwhile, so its
// own timer ticks would wait until the call returns, and a reminder due in between would
// play late or, after a later minute, never. For as long as a ScanDuringCall lives, each
// minute tick runs the window's scan (its own record buffer, never the form's), one
// minute after another and each as one unit of work.
//
// finish() must be awaited before it is destroyed: it stops the ticks and waits for a
// scan still running to end.

#include "core/minute_ticks.h"
#include "scheduler/due_reminder_scan.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace vocalert::core {
class Thread;
}

namespace vocalert::scheduler {

class ScanDuringCall {
public:
    ScanDuringCall(core::Thread& thread, DueReminderScan& scan);
    ScanDuringCall(const ScanDuringCall&) = delete;
    ScanDuringCall& operator=(const ScanDuringCall&) = delete;

    QCoro::Task<> finish();

private:
    QCoro::Task<> loop();

    DueReminderScan& scan_;
    core::MinuteTicks ticks_;
    std::optional<QCoro::Task<>> running_;
};

} // namespace vocalert::scheduler
