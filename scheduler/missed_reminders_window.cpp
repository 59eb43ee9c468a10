/*
 * Runs the window that lists the missed reminders and lets the user play or dismiss them.
 * showMissedReminders() starts it on a thread unless the flag says that one is open or starting;
 * the procedure then takes hold of the reminder file, opens the window and handles its events
 * until it closes. reload() fills rows_ from the store and copies them to the list control in the
 * same order, so a selected row leads back to its reminder. After a dismissal the rows are read
 * again.
 */
#include "scheduler/missed_reminders_window.h"

#include "runtime/error_beep.h"
#include "runtime/sound/mci_send_string.h"
#include "runtime/sound/mci_session.h"
#include "runtime/window.h"
#include "scheduler/missed_reminders.h"
#include "shell/procedure.h"
#include "shell/reminder_opening.h"
#include "store/recordings.h"
#include "store/reminder_file.h"
#include "store/store_context.h"

#include <QVariantList>

#include <memory>

namespace vocalert::scheduler {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::EventKind;
using runtime::Rect;

namespace {

// Set before the thread starts and cleared once the procedure is destroyed, so it also covers the
// time in which the window is starting or closing.
bool windowOpen = false;

ControlDescription button(runtime::FieldId field, const QString& text, Rect at) {
    ControlDescription c;
    c.field = field;
    c.kind = ControlKind::Button;
    c.text = text;
    c.at = at;
    return c;
}

class MissedProcedure {
public:
    explicit MissedProcedure(core::Thread& thread)
        : thread_(thread), proc_(thread, MissedRemindersName),
          session_(std::make_unique<runtime::MciSession>(runtime::MciSession::Kind::ReminderScan)) {
    }
    // The session is handed over instead of being destroyed with the window, so a recording
    // started by Play does not depend on the window staying open.
    ~MissedProcedure() { runtime::keepUntilSoundsEnd(std::move(session_)); }
    MissedProcedure(const MissedProcedure&) = delete;
    MissedProcedure& operator=(const MissedProcedure&) = delete;

    QCoro::Task<> run() {
        proc_.takeRequest();
        // The file must be held before the window opens, as reload() reads from it; without it the
        // procedure ends and shows nothing.
        shell::ReminderFileUse use = co_await shell::ReminderFileUse::acquire(thread_);
        if (!use.held()) {
            co_return;
        }
        window_ = &proc_.open(missedRemindersDescription());
        proc_.restorePosition();
        reload();
        while (auto event = co_await window_->accept()) {
            if (event->kind == EventKind::GainFocus) {
                reload(); // another window may have dismissed some meanwhile
                continue;
            }
            if (proc_.handleCommon(*event)) {
                continue;
            }
            if (event->kind == EventKind::Accepted) {
                co_await accepted(event->field);
            }
        }
        proc_.end();
        use.release();
    }

private:
    QCoro::Task<> accepted(runtime::FieldId field) {
        switch (field.as<MissedField>()) {
        case FieldMissedPlay:
            if (const MissedReminder* missed = highlighted()) {
                // Played as the scan plays it; a wave name with a directory part is refused.
                if (store::isRecordingName(missed->waveFile)) {
                    // The result is dropped: play is sent whether or not the refresh succeeded.
                    const store::Status refreshed =
                        store::refreshRecording(store::storeOf(thread_), missed->waveFile);
                    (void)refreshed;
                }
                runtime::mciSendString(*session_, QStringLiteral("play ") + missed->waveFile,
                                       nullptr, 0);
            }
            break;
        case FieldMissedDismiss:
            if (const MissedReminder* missed = highlighted()) {
                // `missed` points into rows_, which reload() replaces, so it must not be used
                // after that call.
                co_await DismissMissedReminder(thread_, missed->wordId);
                reload();
            }
            break;
        case FieldMissedDismissAll: {
            // Each reminder is dismissed in its own transaction, so one that fails does not stop
            // the rest; the reload shows what is still on the list.
            const std::vector<MissedReminder> all = rows_;
            for (const MissedReminder& missed : all) {
                co_await DismissMissedReminder(thread_, missed.wordId);
            }
            reload();
            break;
        }
        case FieldMissedClose:
            window_->post(EventKind::CloseWindow);
            break;
        default:
            break;
        }
    }

    // List rows count from 1 and rows_ from 0: with five reminders, row 3 gives rows_[2]. Row 0 or
    // a row past the end falls back to the first reminder. An empty list beeps and gives null,
    // which callers must check.
    const MissedReminder* highlighted() const {
        const runtime::ListControl* list = window_->list(FieldMissedList);
        const int row = list ? list->selectedRow() : 0;
        if (rows_.empty()) {
            runtime::errorBeep();
            return nullptr;
        }
        return &rows_.at(std::size_t(row >= 1 && row <= int(rows_.size()) ? row - 1 : 0));
    }

    void reload() {
        rows_ = readMissedReminders(thread_);
        std::vector<QVariantList> cells;
        for (const MissedReminder& missed : rows_) {
            cells.push_back({missed.word, dueText(missed.minute), missed.waveFile});
        }
        runtime::ListControl* list = window_->list(FieldMissedList);
        // Read before setRows() replaces the rows. The selection is kept by position, not by
        // reminder: if row 5 was selected and four rows are left, row 4 is selected; 0 becomes 1
        // unless the list is empty.
        const int selected = list->selectedRow();
        list->setRows(cells);
        list->selectRow(rows_.empty() ? 0 : std::clamp(selected, 1, int(rows_.size())));
        for (const runtime::FieldId field :
             {FieldMissedPlay, FieldMissedDismiss, FieldMissedDismissAll}) {
            window_->control(field)->setEnabled(!rows_.empty());
        }
        window_->display();
    }

    core::Thread& thread_;
    shell::WindowProcedure proc_;
    runtime::Window* window_ = nullptr;
    std::unique_ptr<runtime::MciSession> session_;
    std::vector<MissedReminder> rows_;
};

} // namespace

runtime::WindowDescription missedRemindersDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("MISSEDREMINDERS$WINDOW");
    d.title = QStringLiteral("Missed Reminders");
    d.kind = runtime::WindowKind::Document;
    d.font = runtime::FontDescription{.family = QStringLiteral("MS Sans Serif"), .pointSize = 8};
    d.at = Rect{-1, -1, 300, 150};
    d.statusMessage = QStringLiteral("Reminders whose time passed while none was played");

    ControlDescription list;
    list.field = FieldMissedList;
    list.kind = ControlKind::List;
    list.at = Rect{6, 6, 288, 116};
    list.picture = MissedListFormat;
    list.paged = true;
    list.accessibleName = QStringLiteral("Missed Reminder List");

    d.controls = {
        list,
        button(FieldMissedPlay, QStringLiteral("&Play"), Rect{6, 128, 50, 14}),
        button(FieldMissedDismiss, QStringLiteral("&Dismiss"), Rect{62, 128, 50, 14}),
        button(FieldMissedDismissAll, QStringLiteral("Dismiss &All"), Rect{118, 128, 56, 14}),
        button(FieldMissedClose, QStringLiteral("&Close"), Rect{244, 128, 50, 14}),
    };
    // Index 4 is the Close button, so this must change when controls are added or moved ahead of
    // it.
    d.controls[4].defaultButton = true;
    return d;
}

QCoro::Task<> MissedReminders(core::Thread& thread) {
    windowOpen = true;
    {
        // The inner block destroys the procedure before the flag is cleared, so no second window
        // can start while this one is being taken down.
        MissedProcedure procedure(thread);
        co_await procedure.run();
    }
    windowOpen = false;
}

bool missedRemindersOpen() {
    return windowOpen;
}

void showMissedReminders() {
    if (windowOpen) {
        return;
    }
    windowOpen = true; // from now: a second check before it starts opens no other
    core::startThread(MissedReminders);
}

} // namespace vocalert::scheduler
