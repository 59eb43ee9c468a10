/*
 * Keeps unowned pointers to attached read holders and ends their reads, at once or through one
 * queued event-loop call, then raises the epoch.
 */
#include "store/read_release.h"

#include <QCoreApplication>

#include <algorithm>

namespace vocalert::store {

ReadRelease::ReadRelease() : context_(std::make_unique<QObject>()) {}
ReadRelease::~ReadRelease() = default;

void ReadRelease::attach(ReadHolder* holder) {
    holders_.push_back(holder);
}

void ReadRelease::detach(ReadHolder* holder) {
    std::erase(holders_, holder);
}

void ReadRelease::releaseLater() {
    QCoreApplication* app = QCoreApplication::instance();
    if (pending_ || app == nullptr) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            // Cleared first, so a request made during the release posts another.
            pending_ = false;
            releaseNow();
        },
        Qt::QueuedConnection);
}

void ReadRelease::releaseNow() {
    // A holder must not attach or detach inside release(): that would invalidate this loop's
    // iterators.
    for (ReadHolder* holder : holders_) {
        holder->release();
    }
    ++epoch_;
}

// Unlike releaseNow, this leaves the epoch unchanged.
void ReadRelease::dropStatements() {
    for (ReadHolder* holder : holders_) {
        holder->dropStatements();
    }
}

} // namespace vocalert::store
