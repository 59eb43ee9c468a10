/*
 * Keeps the list of attached cursors and ends their reads together, at once or through one call
 * queued on the event loop. Raising the epoch afterwards tells a cursor that a run it noted
 * earlier is no longer valid.
 */
#include "store/read_release.h"

#include "store/key_cursor.h"

#include <QCoreApplication>

#include <algorithm>

namespace vocalert::store {

ReadRelease::ReadRelease() : context_(std::make_unique<QObject>()) {}
ReadRelease::~ReadRelease() = default;

void ReadRelease::attach(KeyCursor* cursor) {
    cursors_.push_back(cursor);
}

void ReadRelease::detach(KeyCursor* cursor) {
    std::erase(cursors_, cursor);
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
            // Cleared first, so that reads started after this release can ask for another.
            pending_ = false;
            releaseNow();
        },
        Qt::QueuedConnection);
}

void ReadRelease::releaseNow() {
    // The cursors only reset their own state here; attaching or detaching one inside the loop
    // would invalidate the iteration.
    for (KeyCursor* cursor : cursors_) {
        cursor->release();
    }
    ++epoch_;
}

void ReadRelease::dropStatements() {
    for (KeyCursor* cursor : cursors_) {
        cursor->dropStatements();
    }
}

} // namespace vocalert::store
