#pragma once
// The sign that a reserved record is still held. An insert form reserves its reminder's
// identifier by adding a blank record at once; while that reservation lives the form holds
// an advisory lock (flock) on a small file of its own in the working folder, "REM00042.lck"
// for identifier 42. The kernel drops the lock when the program ends in any way (closed,
// killed, crashed), so a blank record whose lock nobody holds is a leftover that no running
// station can still fill in, and may be removed.
//
// The lock is on a file of its own, never on the REMINDER file: closing any descriptor of
// a file drops the POSIX locks SQLite holds on it. flock locks belong to the open file
// description, so nothing else in the program can drop them by closing another handle.
//
// A store whose stations do not share a folder (a server) keeps the sign itself, where
// every station sees it (ReminderBackend::tryHoldReservation); no lock file is made then.

#include <QString>

#include <cstdint>
#include <optional>

namespace vocalert::store {

class ReminderBackend;

// "REM00042.lck": the lock file of a reservation, in the current directory.
QString reservationLockName(std::uint32_t id);

class ReservationLock {
public:
    // Takes the lock of identifier `id` without waiting: nothing when another program (or
    // another form of this one) holds it (then `heldElsewhere` is set), or the lock file
    // cannot be made (a folder that cannot be written; a symbolic link in its place is never
    // followed).
    static std::optional<ReservationLock> take(std::uint32_t id, bool* heldElsewhere = nullptr);

    ReservationLock(ReservationLock&& other) noexcept;
    ReservationLock& operator=(ReservationLock&& other) noexcept;
    ReservationLock(const ReservationLock&) = delete;
    ReservationLock& operator=(const ReservationLock&) = delete;
    // Removes the lock file, then lets go of the lock.
    ~ReservationLock();

    std::uint32_t id() const { return id_; }

private:
    ReservationLock(int fd, std::uint32_t id, ReminderBackend* store = nullptr)
        : fd_(fd), id_(id), store_(store) {}
    void drop();
    int fd_ = -1;
    std::uint32_t id_ = 0;
    ReminderBackend* store_ = nullptr; // the store that holds the sign, when it is not a file
};

} // namespace vocalert::store
