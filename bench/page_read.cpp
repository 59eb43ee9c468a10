/*
 * Puts the start text in the record buffer, seeks the caller's view from it and steps through the
 * rows, all on one clock.
 */
#include "bench/page_read.h"

#include "core/error_state.h"
#include "store/reminder_file.h"

#include <QElapsedTimer>

namespace vocalert::bench {

double pageReadUs(core::Thread& thread, store::ReminderView& view, const QString& from) {
    store::ReminderFile file(thread);
    QElapsedTimer clock;
    clock.start();
    file.clear();
    store::setWordText(file.record(), from);
    if (!view.openAtBuffer(store::ReminderKey::Key2).ok()) {
        return -1;
    }
    int rows = 0;
    qsizetype sink = 0;
    for (; rows < 20; ++rows) {
        if (!view.next().ok()) {
            break;
        }
        sink += view.position().size(); // the page keeps each row's position
    }
    view.close();
    const double us = double(clock.nsecsElapsed()) / 1e3;
    // A page of 19 rows, or one whose positions are all empty, gives -1, not a shorter time.
    return rows == 20 && sink > 0 ? us : -1;
}

} // namespace vocalert::bench
