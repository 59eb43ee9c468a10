/*
 * Replaces a file by filling a new one in the same folder and renaming it over the old name. The
 * calls run open(), write() as often as needed, setModificationTime() if wanted, then commit();
 * cancel() or the destructor drops what was not committed. fd_ is negative while no file is open,
 * tempPath_ names the file still to be removed, and failed_ makes later writes and commit() refuse
 * until the next open().
 */
#include "core/folder_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vocalert::core {

namespace {

// How often a new name is drawn when the one drawn exists already.
constexpr int NameAttempts = 100;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Access time left as it is, modification time `time`.
struct TimePair {
    timespec times[2];
};

TimePair modifiedAt(const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    TimePair pair{};
    pair.times[0].tv_nsec = UTIME_OMIT;
    pair.times[1].tv_sec = static_cast<time_t>(ms / 1000);
    pair.times[1].tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    return pair;
}

} // namespace

// Made absolute once, so a later change of the working directory moves neither the target nor the
// new file.
FolderFile::FolderFile(const QString& path) : path_(QDir::current().absoluteFilePath(path)) {}

FolderFile::~FolderFile() {
    cancel();
}

bool FolderFile::open() {
    cancel();
    failed_ = false;
    const QFileInfo target(path_);
    // The new file shares the target's folder because rename(2) cannot cross file systems.
    const QString stem = target.absolutePath() + QStringLiteral("/.") + target.fileName();
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString candidate = stem + QStringLiteral(".") +
                                  QString::number(QRandomGenerator::global()->generate64(), 36) +
                                  QStringLiteral(".new");
        // 0666 less the umask, as a file that open(2) creates gets.
        const int fd = ::open(encoded(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            tempPath_ = candidate;
            return true;
        }
        // Only a taken name is worth another draw; other errors, such as a missing folder, would
        // come back.
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool FolderFile::write(QByteArrayView bytes) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // May take fewer bytes than asked: if 600 of 1000 are written, 400 are left for the next
        // round.
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, or the loop could spin forever.
        if (written <= 0) {
            failed_ = true;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Belongs after the last write(), since writing sets the modification time anew.
bool FolderFile::setModificationTime(const QDateTime& time) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    const TimePair pair = modifiedAt(time);
    if (::futimens(fd_, pair.times) != 0) {
        failed_ = true;
        return false;
    }
    return true;
}

bool FolderFile::commit() {
    if (fd_ < 0 || failed_) {
        cancel();
        return false;
    }
    // The old file's permissions stay; lstat, so a link's target is not even looked at.
    struct stat old {};
    if (::lstat(encoded(path_).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd_, old.st_mode & 07777);
    }
    // Flushed before the rename, so the name does not come to point at contents not yet on disk.
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    // Reset even if close() failed, so cancel() cannot close a number that may have been given out
    // again.
    fd_ = -1;
    if (!synced || !closed ||
        ::rename(encoded(tempPath_).constData(), encoded(path_).constData()) != 0) {
        ::unlink(encoded(tempPath_).constData());
        tempPath_.clear();
        return false;
    }
    tempPath_.clear();
    return true;
}

void FolderFile::cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.isEmpty()) {
        ::unlink(encoded(tempPath_).constData());
        tempPath_.clear();
    }
}

bool replaceFolderFile(const QString& path, QByteArrayView bytes) {
    FolderFile file(path);
    // A step that fails ends the chain, and the destructor removes the new file.
    return file.open() && file.write(bytes) && file.commit();
}

bool setFolderFileTime(const QString& path, const QDateTime& time) {
    const TimePair pair = modifiedAt(time);
    return ::utimensat(AT_FDCWD, encoded(QDir::current().absoluteFilePath(path)).constData(),
                       pair.times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace vocalert::core
