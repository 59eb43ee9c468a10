#pragma once
// A whole store of reminders, whatever keeps them: the sum of its roles, each in a header of
// its own. Whoever makes or opens a store holds it whole; a procedure uses only the roles it
// needs.
//   store/opening_role.h      opening, creating, repairing, closing; its name
//   store/record_role.h       single records; the duplicate-key look
//   store/transaction_role.h  transactions of an owner; the minute's claim
//   store/ordered_read_role.h runs in an order, the date-key look-up, the ending of reads
//   store/change_watch_role.h the counters and the change mark readers trust
//   store/side_table_role.h   the scan's marks, missed list, snoozes, recurrences
//   store/recording_role.h    recordings shared with other stations
//   store/reservation_role.h  the sign of a reserved record every station sees
//   store/file_check_role.h   the check of the file at its first opening
// Each call gives its result or the status of its failure (store/status.h, the runtime's
// codes) and leaves the runtime's current error alone.

#include "store/change_watch_role.h"
#include "store/file_check_role.h"
#include "store/opening_role.h"
#include "store/ordered_read_role.h"
#include "store/record_role.h"
#include "store/recording_role.h"
#include "store/reservation_role.h"
#include "store/side_table_role.h"
#include "store/store_users.h"
#include "store/transaction_role.h"

namespace vocalert::store {

class ReminderBackend : public OpeningRole,
                        public RecordRole,
                        public TransactionRole,
                        public OrderedReadRole,
                        public ChangeWatchRole,
                        public SideTableRole,
                        public RecordingRole,
                        public ReservationRole,
                        public FileCheckRole {
public:
    ~ReminderBackend() override = default;

    // The procedures that use the store now.
    StoreUsers users;

protected:
    ReminderBackend() = default;
    ReminderBackend(const ReminderBackend&) = default;
    ReminderBackend& operator=(const ReminderBackend&) = default;
};

} // namespace vocalert::store
