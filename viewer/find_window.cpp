/*
 * Runs the Find dialog as one coroutine that ends when accept() yields no further event. The
 * controls are bound straight to the caller's settings, so there is no separate copy to commit:
 * Cancel changes the outcome only. The two buttons post CloseWindow instead of leaving the loop,
 * and the result is returned once the window is closed.
 */
#include "viewer/find_window.h"

#include "runtime/message_box.h"
#include "runtime/window.h"
#include "viewer/help_windows.h"

namespace vocalert::viewer {

using runtime::EventKind;

namespace {

// The flag travels as text: 1 reads as "1", and a value coming back sets 1 only when it is exactly
// "1", otherwise 0. The lambdas hold a reference, so the flag must outlive the box.
void bindFlag(runtime::CheckBoxControl& box, quint8& flag) {
    box.bind([&flag] { return QString::number(flag); },
             [&flag](const QString& value) { flag = value == u"1" ? 1 : 0; });
}

} // namespace

QCoro::Task<FindWindowResult> askSearchSettings(core::Thread& thread, SearchSettings& settings,
                                                FindOutcome previous, const runtime::Window* over) {
    FindWindowResult result{.outcome = previous};
    runtime::Window window(searchWindowDescription(), thread);
    window.entry(FieldSearchString)
        ->bind([&settings] { return settings.searchText; },
               [&settings](const QString& text) { settings.searchText = text; });
    bindFlag(*window.checkBox(FieldWholeWord), settings.wholeWordOnly);
    bindFlag(*window.checkBox(FieldMatchCase), settings.matchCase);
    window.optionGroup(FieldDirection)
        ->bind([&settings] { return settings.searchDirection; },
               [&settings](const QString& value) { settings.searchDirection = value; });
    if (over) {
        window.placeFrom(*over);
    }
    window.display();

    while (auto event = co_await window.accept()) {
        switch (event->kind) {
        case EventKind::OpenWindow:
            // Cleared in the settings before display(), so the bound entry shows the empty text.
            // Direction and both flags keep their last values.
            settings.searchText.clear();
            window.display(FieldSearchString);
            window.select(FieldSearchString);
            break;
        case EventKind::Rejected:
            runtime::beep();
            window.showRejected(event->field);
            break;
        case EventKind::Accepted:
            if (event->field == FieldSearch) {
                result.outcome = FindOutcome::Find;
                window.post(EventKind::CloseWindow);
            } else if (event->field == FieldCancelSearch) {
                result.outcome = FindOutcome::Cancel;
                window.post(EventKind::CloseWindow);
            }
            break;
        case EventKind::CloseDown:
            // The outcome may still be Find from an earlier search; this flag is what stops
            // HelpViewer::find() from searching again.
            result.closedDown = true;
            break;
        default:
            break;
        }
    }
    window.close();
    co_return result;
}

} // namespace vocalert::viewer
