#include "scheduler/browse_page_list.h"

#include "core/ansi_text.h"
#include "core/clock.h"
#include "core/error_state.h"
#include "runtime/window.h"
#include "scheduler/browse_reminders_window.h"
#include "scheduler/played_out.h"
#include "store/recurrences.h"

#include <cstring>
#include <optional>

namespace vocalert::scheduler {

BrowsePageList::BrowsePageList(runtime::Window& window, store::ReminderBackend& store)
    : window_(window), store_(store) {}

runtime::ListControl& BrowsePageList::list() const {
    // The window's description always holds the list: its absence is a programming error.
    return *window_.list(FieldBrowseList);
}

QVariantList BrowsePageList::rowOf(const PageEntry& entry) {
    QByteArray word(entry.word.data(), static_cast<int>(entry.word.size()));
    while (word.endsWith(' ')) {
        word.chop(1);
    }
    const auto waveLength = static_cast<int>(strnlen(entry.waveFile.data(), entry.waveFile.size()));
    return {core::fromAnsi(word), entry.date, entry.time, static_cast<int>(entry.repeats),
            core::fromAnsi(QByteArray(entry.waveFile.data(), waveLength))};
}

int BrowsePageList::visibleRows() const {
    return list().visibleRows();
}

namespace {

// Whether the reminder has a recurrence rule. The look leaves the runtime error as the
// page's reads left it: showing a page is no read of the page engine's, and a rule that
// could not be read only goes without its sign.
bool recurs(store::ReminderBackend& store, std::uint32_t wordId) {
    const core::CurrentError before = core::currentError();
    const store::Result<std::optional<store::Recurrence>> rule =
        store::readRecurrence(store, wordId);
    if (before.code == 0) {
        core::clearError();
    } else if (before.code == int(core::ErrorCode::DriverError)) {
        core::setDriverError(before.driverCode, before.driverText);
    } else {
        core::setError(before.code);
    }
    return rule.ok() && rule.value().has_value();
}

} // namespace

void BrowsePageList::showPage(const ListPage& page) {
    std::vector<QVariantList> rows;
    std::vector<bool> greyed;
    rows.reserve(static_cast<std::size_t>(page.count()));
    const qint32 today = core::today();
    const qint32 now = core::timeOfDay();
    for (const PageEntry& entry : page) {
        rows.push_back(rowOf(entry));
        if (recurs(store_, entry.wordId)) {
            // Shown at its next occurrence, with a sign that more follow.
            rows.back()[0] = QString(rows.back()[0].toString() + RecurringSign);
        }
        greyed.push_back(
            isPlayedOut(entry.date, entry.time, static_cast<int>(entry.repeats), today, now));
    }
    list().setRows(rows);
    // Those that will not play again are drawn in grey.
    list().setRowsGreyed(greyed);
}

int BrowsePageList::selectedRow() const {
    return list().selectedRow();
}

void BrowsePageList::selectRow(int row) {
    list().selectRow(row);
}

bool BrowsePageList::hasScrollBar() const {
    return list().hasScrollBar();
}

void BrowsePageList::setScrollBar(bool shown) {
    list().setScrollBar(shown);
}

int BrowsePageList::thumbPosition() const {
    return list().thumbPosition();
}

void BrowsePageList::setThumbPosition(int position) {
    list().setThumbPosition(position);
}

void BrowsePageList::postToList(runtime::EventKind kind) {
    window_.post(kind, FieldBrowseList);
}

void BrowsePageList::postCloseWindow() {
    window_.post(runtime::EventKind::CloseWindow);
}

void BrowsePageList::enableChangeAndDelete(bool enabled) {
    window_.control(FieldChange)->setEnabled(enabled);
    window_.control(FieldDelete)->setEnabled(enabled);
}

void BrowsePageList::setBusyCursor(bool busy) {
    // Calls nest: after true, true, false the count is 1 and the wait cursor stays; the next false
    // brings it to 0 and removes it.
    busy_ += busy ? 1 : -1;
    if (busy_ > 0 && !waitCursor_) {
        waitCursor_.emplace();
    } else if (busy_ <= 0) {
        // A surplus false would leave -1, and the next true would then reach only 0 and show no
        // cursor.
        busy_ = 0;
        waitCursor_.reset();
    }
}

} // namespace vocalert::scheduler
