#pragma once
// The sign that a reserved record is still held. An insert form reserves its reminder's
// identifier by adding a blank record at once; while that reservation lives the form holds
// an advisory lock (flock) on a small file of its own, "REM00042.lck" for identifier 42.
// The kernel drops the lock when the program ends in any way (closed, killed, crashed), so
// a blank record whose lock nobody holds is a leftover that no running station can still
// fill in, and may be removed.
//
// The lock files lie beside the reminder file itself, in the folder that really holds it:
// a REMINDER file that is a symbolic link (a folder that reaches another folder's file)
// leads every program that reaches the same file, from whatever folder, to the same locks.
//
// The lock is on a file of its own, never on the REMINDER file: closing any descriptor of
// a file drops the POSIX locks SQLite holds on it. flock locks belong to the open file
// description, so nothing else in the program can drop them by closing another handle.
//
// A store whose stations do not share a folder (a server) keeps the sign itself, where
// every station sees it (ReservationRole::tryHoldReservation); no lock file is made then.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace vocalert::store {

class ReminderBackend;

// "REM00042.lck": the name of a reservation's lock file.
QString reservationLockName(std::uint32_t id);
// Where that file lies: beside the reminder file that `store` has open (its links
// resolved), in the current directory while none is open.
QString reservationLockPath(const ReminderBackend& store, std::uint32_t id);

class ReservationLock {
public:
    // Takes the lock of identifier `id` in `store` without waiting (the store outlives the
    // lock). Nothing when another program (or
    // another form of this one) holds it: then `heldElsewhere` is set. Nothing too when the
    // lock file cannot be made or locked (a folder that cannot be written, a directory or a
    // symbolic link in its place, which is never followed): then `systemError` gets the
    // system's errno for it, and stays 0 otherwise.
    static std::optional<ReservationLock> take(ReminderBackend& store, std::uint32_t id,
                                               bool* heldElsewhere = nullptr,
                                               int* systemError = nullptr);

    ReservationLock(ReservationLock&& other) noexcept;
    ReservationLock& operator=(ReservationLock&& other) noexcept;
    ReservationLock(const ReservationLock&) = delete;
    ReservationLock& operator=(const ReservationLock&) = delete;
    // Removes the lock file, then lets go of the lock.
    ~ReservationLock();

    std::uint32_t id() const { return id_; }

private:
    ReservationLock(int fd, std::uint32_t id, QByteArray path, ReminderBackend* store = nullptr)
        : fd_(fd), id_(id), path_(std::move(path)), store_(store) {}
    void drop();
    int fd_ = -1;
    std::uint32_t id_ = 0;
    QByteArray path_;                  // the lock file, encoded; where it was taken
    ReminderBackend* store_ = nullptr; // the store that holds the sign, when it is not a file
};

} // namespace vocalert::store
