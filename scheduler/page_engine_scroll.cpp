// The page engine's movements: scrolling by a row, by a page and to either end, dragging
// the scroll thumb and typing ahead.
#include "scheduler/page_engine.h"

#include "core/ansi_text.h"
#include "scheduler/key_stops.h"

#include <algorithm>

namespace vocalert::scheduler {

QCoro::Task<> PageEngine::OnScroll(runtime::EventKind kind) {
    if (state_.page.isEmpty()) {
        co_return;
    }
    using runtime::EventKind;
    switch (kind) {
    case EventKind::ScrollUp:
        state_.scrollKind = ScrollKind::RowUp;
        co_await ScrollByRow(true);
        break;
    case EventKind::ScrollDown:
        state_.scrollKind = ScrollKind::RowDown;
        co_await ScrollByRow(false);
        break;
    case EventKind::PageUp:
        state_.scrollKind = ScrollKind::PageUp;
        co_await ScrollByPage(true);
        break;
    case EventKind::PageDown:
        state_.scrollKind = ScrollKind::PageDown;
        co_await ScrollByPage(false);
        break;
    case EventKind::ScrollTop:
        state_.scrollKind = ScrollKind::Top;
        co_await ScrollToEnd(true);
        break;
    case EventKind::ScrollBottom:
        state_.scrollKind = ScrollKind::Bottom;
        co_await ScrollToEnd(false);
        break;
    default:
        co_return;
    }
    list_.selectRow(state_.highlightRow);
    PostSelection();
}

QCoro::Task<> PageEngine::ScrollByRow(bool up) {
    if (up && state_.highlightRow > 1) {
        --state_.highlightRow;
        co_return;
    }
    if (!up && state_.highlightRow < state_.page.count()) {
        ++state_.highlightRow;
        co_return;
    }
    // On the edge row: the page slides by one record if there is one beyond it, and the
    // highlight stays on the edge row.
    state_.rowsToRead = 1;
    state_.readDirection = up ? ReadDirection::Backward : ReadDirection::Forward;
    co_await ReadIntoPage();
    state_.highlightRow = up ? std::min(1, state_.page.count()) : state_.page.count();
    showPage();
}

QCoro::Task<> PageEngine::ScrollByPage(bool up) {
    state_.rowsToRead = rows();
    state_.readDirection = up ? ReadDirection::Backward : ReadDirection::Forward;
    co_await ReadIntoPage();
    // The order ended first: the page moved by less than a page, so the highlight moves
    // the rest of the way, as far as the page reaches.
    if (state_.rowsToRead != 0) {
        if (up) {
            state_.highlightRow = std::max(1, state_.highlightRow - state_.rowsToRead);
        } else {
            state_.highlightRow =
                std::min(state_.page.count(), state_.highlightRow + state_.rowsToRead);
        }
    }
    showPage();
}

QCoro::Task<> PageEngine::ScrollToEnd(bool top) {
    state_.page.clear();
    co_await ResetView();
    state_.rowsToRead = rows();
    state_.readDirection = top ? ReadDirection::Forward : ReadDirection::Backward;
    co_await ReadIntoPage();
    state_.highlightRow = top ? std::min(1, state_.page.count()) : state_.page.count();
    showPage();
}

QCoro::Task<> PageEngine::DragThumb() {
    const int p = list_.thumbPosition();
    if (p <= 1) {
        list_.postToList(runtime::EventKind::ScrollTop);
        co_return;
    }
    if (p >= StopCount) {
        list_.postToList(runtime::EventKind::ScrollBottom);
        co_return;
    }
    store::ReminderRecord& r = record();
    const auto index = static_cast<std::size_t>(p - 1);
    switch (sortKey()) {
    case store::ReminderKey::DateKey:
        r.date = state_.stops.dateStops[index]; // REM:TIME keeps what the buffer holds
        break;
    case store::ReminderKey::Key1:
        r.wordId = state_.stops.idStops[index];
        break;
    case store::ReminderKey::Key2:
        store::setWordBytes(
            r, state_.stops.textStops[index].leftJustified(store::WordWidth, ' ', true));
        break;
    }
    co_await LocateByKey();
}

QCoro::Task<> PageEngine::TypeAhead(const QString& character) {
    if (state_.page.isEmpty() || character.isEmpty()) {
        co_return;
    }
    QByteArray typed;
    // A character the record's character set has no code for cannot be in any key.
    if (!core::toAnsi(character.left(1), typed) || typed.isEmpty() ||
        static_cast<unsigned char>(typed[0]) <= ' ') {
        co_return;
    }
    const char c = typed[0];
    const int value = c >= '0' && c <= '9' ? c - '0' : 0;
    store::ReminderRecord& r = record();
    switch (sortKey()) {
    case store::ReminderKey::Key2:
        store::setWordBytes(r, typed.leftJustified(store::WordWidth)); // then blanks
        break;
    case store::ReminderKey::DateKey:
        r.date = value;
        r.time = 0;
        break;
    case store::ReminderKey::Key1:
        r.wordId = static_cast<std::uint32_t>(value);
        break;
    }
    co_await LocateByKey();
}

} // namespace vocalert::scheduler
