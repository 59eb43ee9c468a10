// The recurrence of the form's reminder: read with the reminder, chosen in the Recurrence
// window, and written with the record in one transaction. A recurring reminder is kept as
// a dated reminder at its next occurrence; the rule's series starts at its first.
#include "editor/reminder_form.h"

#include "core/date_time.h"
#include "editor/recurrence_window.h"
#include "editor/reminder_form_window.h"
#include "runtime/message_box.h"
#include "runtime/window.h"
#include "store/recurrence_rule.h"
#include "store/side_tables.h"

namespace vocalert::editor {

namespace {

RecurrenceStart startOf(const store::ReminderRecord& record) {
    RecurrenceStart start{.date = core::dateOfDay(record.date), .time = std::nullopt};
    if (record.time >= core::FirstTime) {
        start.time = core::timeOfValue(record.time);
    }
    return start;
}

} // namespace

void ReminderForm::readRecurrence() {
    const store::ReminderRecord& record = file_.record();
    recurrence_ = choiceStartingOn(core::dateOfDay(record.date));
    if (is(core::Request::Insert)) {
        return;
    }
    const store::Result<std::optional<store::Recurrence>> read =
        store::readRecurrence(file_.backend(), record.wordId);
    if (!read.ok()) {
        // Shown as not recurring, and left as it is by the save.
        recurrenceUnread_ = true;
        return;
    }
    storedRecurrence_ = read.value();
    if (storedRecurrence_) {
        recurrence_ = choiceOfRule(QString::fromUtf8(storedRecurrence_->rule),
                                   core::dateOfDay(storedRecurrence_->startDate));
    }
}

void ReminderForm::showRecurrenceSummary() {
    runtime::Control* summary = window_->control(FieldRecurrenceSummary);
    summary->setText(recurrenceUnread_ ? QStringLiteral("Rule not read") : summaryOf(recurrence_));
}

QCoro::Task<> ReminderForm::editRecurrence() {
    // A date typed and not yet left is the date the series starts from.
    window_->takeFocusedInput();
    const RecurrenceStart start = startOf(file_.record());
    RecurrenceChoice shown = recurrence_;
    if (shown.repeat == RepeatKind::None) {
        // The days and dates offered follow the form's date as it is now.
        shown = choiceStartingOn(start.date);
    }
    const std::optional<RecurrenceChoice> chosen = co_await RecurrenceWindow(thread_, shown, start);
    if (chosen) {
        recurrence_ = *chosen;
        recurrenceUnread_ = false;
        showRecurrenceSummary();
    }
    // Back in the form, where the person goes on: the window manager would otherwise give
    // the keyboard to whichever window stood below the one that closed.
    window_->setHidden(false);
    proc_.refresh();
    window_->select(FieldRecurrence);
}

QCoro::Task<bool> ReminderForm::prepareRecurrence() {
    store::ReminderRecord& record = file_.record();
    savedRecurrence_ = storedRecurrence_;
    if (recurrenceUnread_ || is(core::Request::Delete)) {
        co_return true;
    }
    if (recurrence_.repeat == RepeatKind::None) {
        savedRecurrence_.reset();
        co_return true;
    }
    const QString text = ruleText(recurrence_);
    // A rule and a start left as they were keep the series (and its count) as it runs.
    if (storedRecurrence_ && QString::fromUtf8(storedRecurrence_->rule) == text &&
        record.date == savedRecord_.date && record.time == savedRecord_.time) {
        if (record.repeatNum != savedRecord_.repeatNum) {
            record.mirroredRepeatNum = record.repeatNum;
        }
        co_return true;
    }
    const RecurrencePreview preview = previewOf(recurrence_, startOf(record), 1);
    if (!preview.keepable || !preview.rule || preview.occurrences.empty()) {
        runtime::MessageBoxRequest box;
        box.caption = QStringLiteral("Recurrence");
        box.text = preview.note.isEmpty()
                       ? QStringLiteral("This reminder's recurrence has no occurrence.")
                       : preview.note;
        box.icon = runtime::BoxIcon::Exclamation;
        co_await runtime::messageBox(box, window_);
        window_->display();
        window_->select(record.date == core::NoDate ? FieldDate : FieldRecurrence);
        co_return false;
    }
    // Kept as a dated reminder at its first occurrence, with every play of it to come.
    const store::WallMoment& first = preview.occurrences.front();
    record.date = record.mirroredDate = core::dayNumber(first.date);
    record.mirroredTime = record.time;
    record.mirroredRepeatNum = record.repeatNum;
    savedRecurrence_ = store::Recurrence{.wordId = record.wordId,
                                         .rule = preview.rule->text().toUtf8(),
                                         .startDate = record.date,
                                         .startTime = record.time};
    co_return true;
}

bool ReminderForm::recurrenceChanges() const {
    return savedRecurrence_ != storedRecurrence_;
}

store::Status ReminderForm::writeRecurrenceChange() {
    if (!recurrenceChanges()) {
        return {};
    }
    if (savedRecurrence_) {
        return store::writeRecurrence(file_.backend(), *savedRecurrence_);
    }
    return store::removeRecurrence(file_.backend(), storedRecurrence_->wordId);
}

QCoro::Task<store::Status> ReminderForm::putWithRecurrence() {
    if (!recurrenceChanges()) {
        const store::Status written = co_await file_.put();
        co_return written;
    }
    const store::Status begun = co_await file_.beginTransaction();
    if (!begun.ok()) {
        co_return begun;
    }
    store::Status written = co_await file_.put();
    if (written.ok()) {
        written = writeRecurrenceChange();
    }
    if (!written.ok()) {
        // Neither the record nor its rule: the form stays open to save both again.
        file_.rollback();
        co_return written;
    }
    const store::Status committed = co_await file_.commit();
    co_return committed;
}

} // namespace vocalert::editor
