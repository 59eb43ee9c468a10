// The list's own keys and its popup menu: the four keys it reports instead of handling
// them (double click, Insert, Delete, Ctrl+Enter) become presses of the window's buttons,
// any other reported key types ahead.
#include "runtime/popup_menu.h"
#include "runtime/window.h"
#include "scheduler/browse_procedure.h"
#include "scheduler/browse_reminders_window.h"

namespace vocalert::scheduler {

using runtime::EventKind;
using runtime::KeyCode;

QCoro::Task<> BrowseProcedure::HandleAlertKey(const runtime::Event& event) {
    if (const PageEntry* entry = highlightedEntry()) {
        switch (event.key) {
        case KeyCode::DoubleClick:
            window_->post(EventKind::Accepted, FieldChange);
            engine_->RecordFromEntry(*entry);
            break;
        case KeyCode::Insert:
            insertByKey();
            break;
        case KeyCode::Delete:
            window_->post(EventKind::Accepted, FieldDelete);
            break;
        case KeyCode::CtrlEnter:
            window_->post(EventKind::Accepted, FieldChange);
            break;
        default:
            co_await engine_->TypeAhead(event.text);
            break;
        }
    } else if (event.key == KeyCode::Insert) {
        // Nothing to change or delete on an empty page; a new reminder can still be added.
        insertByKey();
    }
    engine_->PostSelection();
}

void BrowseProcedure::insertByKey() {
    // What the user types on after Insert, before the form shows, is the new reminder's
    // text, not a search in the list.
    if (callees_.updateForm) {
        window_->holdTypingForNextWindow();
    }
    window_->post(EventKind::Accepted, FieldInsert);
}

QCoro::Task<> BrowseProcedure::ShowPopupMenu(QPoint at) {
    const bool entries = !engine_->page().isEmpty();
    const int item =
        co_await runtime::popupMenu(*window_, entries ? BrowseMenu : BrowseMenuEmpty, at);
    switch (item) {
    case 1:
        window_->post(EventKind::Accepted, FieldInsert);
        break;
    case 2:
        window_->post(EventKind::Accepted, FieldChange);
        break;
    case 3:
        window_->post(EventKind::Accepted, FieldDelete);
        break;
    default:
        break; // closed without a choice (a greyed item cannot be chosen)
    }
}

} // namespace vocalert::scheduler
