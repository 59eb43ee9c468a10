#pragma once
// Blank records that an insert form reserved in a program that then ended without taking
// them back (killed, crashed, the power cut): they sort first, never play and cannot be
// changed. Each live reservation is held by its form's ReservationLock; a blank record
// whose lock can be taken is held by nobody and is removed.

#include <QCoro/QCoroTask>

namespace vocalert::store {

class ReminderBackend;

// Removes every blank record whose reservation lock is free, in one write transaction, and
// gives how many it removed. Works through a record buffer of its own, so no procedure's
// buffer or current record is touched; the running thread's current error is left 0. A
// file that is busy leaves the leftovers for the next time.
QCoro::Task<int> RemoveLeftoverReservations(ReminderBackend& store);

} // namespace vocalert::store
