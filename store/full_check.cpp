#include "store/full_check.h"

#include "core/error_state.h"
#include "store/background_check.h"
#include "store/lock_wait.h"
#include "store/reminder_file_name.h"
#include "store/store_feedback.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <malloc.h>

namespace vocalert::store {

FullCheck::FullCheck() = default;
FullCheck::~FullCheck() = default;

bool FullCheck::needed(const std::optional<FileIdentity>& identity) const {
    return !identity || !soundFiles_.contains(*identity);
}

void FullCheck::forget(const FileIdentity& identity) {
    soundFiles_.erase(identity);
}

void FullCheck::start(const std::optional<FileIdentity>& identity) {
    stop();
    identity_ = identity;
    checking_ = true;
    ++serial_;
    const QString path = QFileInfo(reminderFileName()).absoluteFilePath();
    check_ = std::make_unique<BackgroundCheck>(path, [this] { finished(); });
    const QString checkingText = QStringLiteral("Checking the reminder file...");
    showCheckStatus(checkingText);
    if (QCoreApplication::instance() != nullptr) {
        progress_ = std::make_unique<QTimer>();
        progress_->setInterval(200);
        QObject::connect(progress_.get(), &QTimer::timeout, [this, checkingText] {
            if (check_) {
                showCheckStatus(checkingText + QStringLiteral(" %1%").arg(check_->percent()));
            }
        });
        progress_->start();
    }
}

void FullCheck::finished() {
    if (!check_ || !check_->done()) {
        return;
    }
    verdict_ = check_->result();
    // This runs inside a call the check's own object delivers: it is deleted after it
    // (its worker has ended, so that joins at once).
    BackgroundCheck* const ended = check_.release();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ended] { delete ended; }, Qt::QueuedConnection);
    progress_.reset();
    const bool sound = verdict_->verdict == schema::Verdict::Valid;
    if (sound) {
        if (identity_) {
            soundFiles_.insert(*identity_);
        }
        checking_ = false; // writes go on at once; the opening reads the verdict when it runs
    }
    showCheckStatus(sound ? QStringLiteral("Checking the reminder file... done")
                          : QStringLiteral("Checking the reminder file... "
                                           "damage found"));
    // The check read through a page cache of 64 MB on its own thread: give what the
    // allocator still keeps of it back to the system.
    ::malloc_trim(0);
}

void FullCheck::stop() {
    const bool wasRunning = bool(check_);
    check_.reset(); // interrupts a check still running and waits for its worker
    progress_.reset();
    verdict_.reset();
    if (wasRunning) {
        clearCheckStatus(); // the zone rests again
    }
}

void FullCheck::closed() {
    stop();
    checking_ = false;
    unsound_ = false;
    ++serial_;
}

Status FullCheck::verdict() const {
    if (!verdict_) {
        return lockTakenStatus();
    }
    const schema::Check& check = *verdict_;
    switch (check.verdict) {
    case schema::Verdict::Valid:
        return {};
    case schema::Verdict::KeysDamaged:
        return Status(core::ErrorCode::InvalidKeyFile);
    case schema::Verdict::Empty:
    case schema::Verdict::NotReminder:
        return Status(core::ErrorCode::InvalidFile);
    case schema::Verdict::Damaged:
        break;
    }
    return Status::driver(QString::number(check.code), check.message);
}

void FullCheck::settled(bool sound) {
    checking_ = false;
    unsound_ = !sound;
    verdict_.reset();
}

Status FullCheck::writeRefusal() const {
    if (checking_) {
        return lockTakenStatus(); // the check is waited for as a lock is
    }
    if (unsound_) {
        return Status::driver(QString::number(SQLITE_CORRUPT),
                              QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)));
    }
    return {};
}

} // namespace vocalert::store
