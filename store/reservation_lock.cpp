#include "store/reservation_lock.h"

#include "store/reminder_backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vocalert::store {

QString reservationLockName(std::uint32_t id) {
    return QStringLiteral("REM%1.lck").arg(id, 5, 10, QLatin1Char('0'));
}

QString reservationLockPath(const ReminderBackend& store, std::uint32_t id) {
    // SQLite names the main file with its links resolved, as it opened it.
    const QString file = store.isOpen() ? store.location() : QString();
    const QString folder =
        QDir::isAbsolutePath(file) ? QFileInfo(file).absolutePath() : QDir::currentPath();
    return QDir(folder).filePath(reservationLockName(id));
}

std::optional<ReservationLock> ReservationLock::take(ReminderBackend& store, std::uint32_t id,
                                                     bool* heldElsewhere, int* systemError) {
    if (heldElsewhere) {
        *heldElsewhere = false;
    }
    if (systemError) {
        *systemError = 0;
    }
    const auto failed = [systemError](int error) -> std::optional<ReservationLock> {
        if (systemError) {
            *systemError = error;
        }
        return std::nullopt;
    };
    if (const std::optional<bool> shared = store.tryHoldReservation(id)) {
        if (!*shared) {
            if (heldElsewhere) {
                *heldElsewhere = true;
            }
            return std::nullopt;
        }
        return ReservationLock(-1, id, {}, &store);
    }
    const QByteArray name = QFile::encodeName(reservationLockPath(store, id));
    // A holder removes its file before it lets go: a lock taken on a file that is no longer
    // the one under the name guards nothing, so the name is opened again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            return failed(errno);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) {
                return failed(error);
            }
            if (heldElsewhere) {
                *heldElsewhere = true;
            }
            return std::nullopt;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            return ReservationLock(fd, id, name);
        }
        ::close(fd);
    }
    // Replaced under the name at every try: taken for another program's lock.
    if (heldElsewhere) {
        *heldElsewhere = true;
    }
    return std::nullopt;
}

ReservationLock::ReservationLock(ReservationLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), id_(other.id_), path_(std::move(other.path_)),
      store_(std::exchange(other.store_, nullptr)) {}

ReservationLock& ReservationLock::operator=(ReservationLock&& other) noexcept {
    if (this != &other) {
        drop();
        fd_ = std::exchange(other.fd_, -1);
        id_ = other.id_;
        path_ = std::move(other.path_);
        store_ = std::exchange(other.store_, nullptr);
    }
    return *this;
}

ReservationLock::~ReservationLock() {
    drop();
}

void ReservationLock::drop() {
    if (store_ != nullptr) {
        store_->releaseReservation(id_);
        store_ = nullptr;
        return;
    }
    if (fd_ < 0) {
        return;
    }
    // Removed while still held, so that nobody locks the old file after it is gone.
    ::unlink(path_.constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace vocalert::store
