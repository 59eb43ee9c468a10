#pragma once
// File > Import Calendar... and File > Export Calendar...: the calendar file is chosen in a
// file dialog. An import shows what it found in the Import Calendar window (each reminder
// to be made, with its date, time, recurrence and sound, and what cannot be kept as the file
// had it) and makes them on Import, all in one transaction (calendar/calendar_import.h). An
// export writes every reminder to the file chosen; chosen over a list window with a
// highlighted reminder, it first asks whether to write that one only.

#include "core/thread.h"
#include "runtime/window_description.h"

#include <QCoro/QCoroTask>

namespace vocalert::scheduler {

enum ImportCalendarField : int {
    FieldImportSummary = 1,
    FieldImportList = 2,
    FieldImportOk = 3,
    FieldImportCancel = 4,
};

runtime::WindowDescription importCalendarDescription();

QCoro::Task<> ImportCalendar(core::Thread& thread);
QCoro::Task<> ExportCalendar(core::Thread& thread);

} // namespace vocalert::scheduler
