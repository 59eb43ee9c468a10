// The completed event of ReminderUpdateForm: Save of an insert, a change or a delete.
#include "editor/reminder_form.h"

#include "editor/reminder_form_window.h"
#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "runtime/wait_cursor.h"
#include "runtime/window.h"
#include "store/guarded_update.h"
#include "store/warnings.h"

namespace vocalert::editor {

using runtime::EventKind;
using runtime::Request;
using runtime::Response;

QCoro::Task<> ReminderForm::completed() {
    if (proc_.activeRequest == Request::Insert) {
        store::ReminderRecord& record = file_.record();
        record.mirroredRepeatNum = record.repeatNum;
        record.mirroredDate = record.date;
        record.mirroredTime = record.time;
    }
    switch (proc_.activeRequest) {
    case Request::Insert:
        co_await saveInsert();
        break;
    case Request::Change:
        co_await saveGuarded(false);
        break;
    case Request::Delete:
        co_await saveGuarded(true);
        break;
    case Request::None:
        break;
    }
}

QCoro::Task<> ReminderForm::saveInsert() {
    // The record was added when its identifier was reserved: saving it is a write.
    co_await file_.put();
    if (runtime::errorCode() == 0) {
        co_await speakIfNothingRecorded();
        proc_.pendingResponse = Response::Completed;
        window_->post(EventKind::CloseWindow);
        co_return;
    }
    if (runtime::errorIs(runtime::ErrorCode::DuplicateKey)) {
        std::optional<store::ReminderKey> duplicated;
        if (file_.duplicates(store::ReminderKey::Key2)) {
            duplicated = store::ReminderKey::Key2;
        } else if (file_.duplicates(store::ReminderKey::Key1)) {
            duplicated = store::ReminderKey::Key1;
        }
        if (duplicated) {
            co_await store::ShowWarning(store::WarningDuplicateKey,
                                        store::keyDescription(*duplicated));
            window_->select(FieldWordPrompt);
        }
        co_return;
    }
    co_await store::ShowWarning(store::WarningRecordInsertError);
    window_->select(FieldWordPrompt);
}

QCoro::Task<> ReminderForm::saveGuarded(bool deleting) {
    for (;;) {
        proc_.pendingResponse = Response::Cancelled;
        int result = 0;
        {
            runtime::WaitCursor waiting;
            if (deleting) {
                result = co_await store::GuardedDeleteReminder(thread_);
            } else {
                result = co_await store::GuardedUpdateReminder(thread_);
            }
        }
        if (result == 0) {
            proc_.pendingResponse = Response::Completed;
            window_->post(EventKind::CloseWindow);
            co_return;
        }
        const int answer = co_await store::ShowWarning(deleting ? store::WarningRecordDeleteRetry
                                                                : store::WarningRecordUpdateError);
        if (answer == runtime::ButtonYes) {
            continue;
        }
        if (answer == runtime::ButtonNo) {
            window_->post(EventKind::CloseWindow);
        } else {
            window_->display();
            window_->select(FieldWordPrompt);
        }
        co_return;
    }
}

} // namespace vocalert::editor
