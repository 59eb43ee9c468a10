#pragma once
// Identifier assignment for a new reminder: the highest REM:WORDID in the file plus one
// (1 in an empty file), reserved at once by adding the record with it, so that REM:KEY1
// stays unique while the form is open. An add that fails is tried again with the highest
// identifier read afresh; after three failures the user is asked whether to go on trying.
// When the highest identifier is 4294967295 and cannot grow, the lowest free identifier
// whose wave-file name no record uses is taken instead. The record is added only under its
// reservation lock (store/reservation_lock.h): a lock that cannot be made at all (not one
// that another form holds) is warning 25 at once, with the lock file's name and the
// system's reason, and nothing is added.

#include "store/reminder_file.h"
#include "store/reminder_record.h"
#include "store/reservation_lock.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>

namespace vocalert::editor {

enum class IdentifierOutcome {
    Reserved,   // the record is in the file with its new identifier, and is current
    ReadFailed, // the highest identifier could not be read (warning 35 shown); nothing added
    Cancelled,  // the adds (or the lock) failed and the user chose Cancel at warning 25;
                // nothing added
};

struct IdentifierAssignment {
    IdentifierOutcome outcome = IdentifierOutcome::Cancelled;
    std::uint32_t reservedId = 0;
    // Held by the form for as long as the reservation lives (store/reservation_lock.h);
    // nothing when the working folder takes no lock file.
    std::optional<store::ReservationLock> lock;
};

// Works on the thread's record buffer through `file`. `savedRecord` is the buffer as the
// caller prepared it (cleared); it comes back with the new identifier in it, and on success
// the buffer holds the same.
QCoro::Task<IdentifierAssignment> AssignIdentifier(store::ReminderFile& file,
                                                   store::ReminderRecord& savedRecord);

} // namespace vocalert::editor
