#include "editor/reminder_form.h"

#include "core/clock.h"
#include "core/plain_file.h"
#include "editor/identifier_assignment.h"
#include "editor/reminder_form_window.h"
#include "editor/wave_file_name.h"
#include "runtime/frame_status.h"
#include "runtime/sound/mci_error.h"
#include "runtime/window.h"
#include "shell/window_position.h"
#include "viewer/vocalert_help.h"

#include <algorithm>

namespace vocalert::editor {

using core::Request;
using core::Response;
using runtime::EventKind;

namespace {

const QString ProcedureName = QStringLiteral("ReminderUpdateForm");
const QString NeedsTextMessage =
    QStringLiteral("A reminder needs a text: type what it should remind you of");

} // namespace

ReminderForm::ReminderForm(core::Thread& thread)
    : thread_(thread), proc_(thread, ProcedureName), file_(thread),
      savedRecord_(store::clearedRecord()), recording_(*this) {}

ReminderForm::~ReminderForm() = default;

QString ReminderForm::waveFile() const {
    return store::waveFileText(file_.record());
}

QCoro::Task<> ReminderForm::run() {
    const bool opened = co_await open();
    if (opened) {
        while (auto event = co_await window_->accept()) {
            co_await handle(*event);
        }
    }
    co_await exitSequence();
}

// -- Opening ----------------------------------------------------------------------------

QCoro::Task<bool> ReminderForm::open() {
    window_ = &proc_.open(reminderUpdateFormDescription());
    bindControls();
    proc_.takeRequest();
    use_ = co_await shell::ReminderFileUse::acquire(thread_);
    if (!use_.held()) {
        co_return false;
    }

    if (is(Request::Change)) {
        const bool usable = co_await waveFileUsable();
        if (usable) {
            oldRecording_.take(waveFile());
        }
    }
    savedRecord_ = file_.record();
    readRecurrence();

    if (is(Request::Insert)) {
        IdentifierAssignment assignment = co_await AssignIdentifier(file_, savedRecord_);
        switch (assignment.outcome) {
        case IdentifierOutcome::Cancelled:
            proc_.pendingResponse = Response::Cancelled;
            co_return false;
        case IdentifierOutcome::ReadFailed:
            // The form closes as soon as its event loop runs.
            window_->post(EventKind::CloseWindow);
            break;
        case IdentifierOutcome::Reserved:
            reserved_ = true;
            reservedId_ = assignment.reservedId;
            reservationLock_ = std::move(assignment.lock);
            break;
        }
        proc_.pendingResponse = Response::Cancelled;
        store::setWaveFileText(file_.record(), WaveFileName(file_.record().wordId));
        file_.record().repeatNum = 1;
    }

    shell::RestoreWindowPosition(*window_, ProcedureName, shell::IniFileName);
    proc_.positionRestored = true;

    if (!store::wordIsBlank(file_.record())) {
        enableRecordAndPlay(true);
    }
    if (is(Request::Delete)) {
        prepareDeleteMode();
    }
    co_await recording_.prepare();
    showRecurrenceSummary();
    setTitle();
    window_->display();
    co_return true;
}

void ReminderForm::bindControls() {
    using store::ReminderRecord;
    auto record = [this]() -> ReminderRecord& { return file_.record(); };

    window_->control(FieldWord)->bind(
        [record] { return store::wordText(record()); },
        [record](const QString& text) { store::setWordText(record(), text); });
    window_->entry(FieldWord)->watchTyping([this](const QString& typed) { typedWord(typed); });
    window_->control(FieldDate)->bindNumber(
        [record] { return qint64(record().date); },
        [record](qint64 day) { record().date = static_cast<std::int32_t>(day); });
    window_->control(FieldTime)->bindNumber(
        [record] { return qint64(record().time); },
        [record](qint64 time) { record().time = static_cast<std::int32_t>(time); });
    window_->control(FieldRepeatNum)
        ->bindNumber(
            [record] { return qint64(record().repeatNum); },
            // One byte in the record: a count that does not fit is kept at the largest that does.
            [record](qint64 count) {
                record().repeatNum = static_cast<std::uint8_t>(std::clamp<qint64>(count, 0, 255));
            });
    window_->control(FieldRecordTime)
        ->bindNumber([this] { return qint64(recording_.recordTime); },
                     [this](qint64 seconds) {
                         recording_.recordTime = static_cast<quint32>(std::max<qint64>(seconds, 0));
                     });
    window_->control(FieldDeleteReminder)
        ->bind([record] { return QString(QLatin1Char(record().deleteReminder[0])); },
               [record](const QString& value) {
                   record().deleteReminder[0] = value.isEmpty() ? ' ' : value.at(0).toLatin1();
               });
}

void ReminderForm::prepareDeleteMode() {
    for (runtime::FieldId field : {FieldReset, FieldWord, FieldDate, FieldTime, FieldRepeatNum,
                                   FieldDeleteReminder, FieldRecordTime, FieldRecurrence}) {
        window_->control(field)->setEnabled(false);
    }
    window_->control(FieldRecord)->setIcon(QStringLiteral("~rcdn2.ico"));
    runtime::Control* ok = window_->control(FieldOk);
    ok->setText(QStringLiteral("&Delete"));
    ok->setIcon(QStringLiteral("~garbage.ico"));
}

void ReminderForm::setTitle() {
    switch (proc_.entryRequest) {
    case Request::Insert:
        formTitle_ = QStringLiteral("Adding Reminder");
        break;
    case Request::Change:
        formTitle_ = QStringLiteral("Changing Reminder");
        break;
    case Request::Delete:
        formTitle_ = QStringLiteral("Deleting Reminder");
        break;
    case Request::None:
        break;
    }
    if (is(Request::Insert)) {
        window_->setTitle(formTitle_ + QStringLiteral("  (New)"));
    } else {
        window_->setTitle(formTitle_ + QStringLiteral("  (") + store::wordText(file_.record()) +
                          QLatin1Char(')'));
    }
}

// -- Events -----------------------------------------------------------------------------

QCoro::Task<> ReminderForm::handle(const runtime::Event& event) {
    if (proc_.handleCommon(event)) {
        if (event.kind == EventKind::OpenWindow && is(Request::Delete)) {
            // Nothing can be typed in a delete: the focus goes past the disabled fields to
            // what the form is for (Delete, the default button), not to whatever enabled
            // control happens to follow them.
            window_->select(FieldOk);
        }
        co_return;
    }
    switch (event.kind) {
    case EventKind::Sized:
        proc_.refresh();
        break;
    case EventKind::Selected:
        if (event.field == FieldWord) {
            wordSelected();
        } else if (event.field == FieldRecord) {
            window_->setEnterActsAsTab(false);
        }
        break;
    case EventKind::Accepted:
        switch (event.field.as<ReminderFormField>()) {
        case FieldWord:
            wordAccepted(event);
            break;
        case FieldReset:
            co_await resetDateAndTime();
            break;
        case FieldHelp:
            help();
            break;
        case FieldRecurrence:
            co_await editRecurrence();
            break;
        case FieldRecord: {
            const bool stopping = recording_.isRecording() && !is(Request::Delete);
            co_await recording_.recordPressed(waveFile(), is(Request::Delete));
            if (stopping) {
                // A recording replaced what was spoken: it stays as any recording does.
                beforeSpeech_.reset();
            }
            updateSpeakButton();
            break;
        }
        case FieldSpeak:
            co_await speakPressed();
            break;
        case FieldPlay:
            co_await recording_.playPressed(waveFile());
            break;
        case FieldOk:
            if (is(Request::Delete)) {
                window_->post(EventKind::Completed);
            } else {
                window_->acceptAll();
            }
            break;
        case FieldCancel:
            proc_.pendingResponse = Response::Cancelled;
            window_->post(EventKind::CloseWindow);
            break;
        default:
            break;
        }
        break;
    case EventKind::Completed:
        co_await completed();
        break;
    case EventKind::CloseWindow:
    case EventKind::CloseDown:
        co_await closing();
        break;
    default:
        break;
    }
}

void ReminderForm::enableRecordAndPlay(bool enabled) {
    window_->control(FieldRecord)->setEnabled(enabled);
    window_->control(FieldPlay)->setEnabled(enabled);
    updateSpeakButton();
}

void ReminderForm::wordSelected() {
    // Enter must not press the default button (Save) while the text is typed.
    window_->setEnterActsAsTab(true);
    window_->control(FieldRecord)->setEnabled(!store::wordIsBlank(file_.record()));
    updateSpeakButton();
}

void ReminderForm::wordAccepted(const runtime::Event& event) {
    // The focus moves to Record only when the user ended the text with Enter: Tab goes on
    // to the date, as it reads, and a control they clicked (the date, say) keeps the focus,
    // or what they type next would go elsewhere.
    if (!store::wordIsBlank(file_.record())) {
        enableRecordAndPlay(true);
        // In the accept-all pass of Save the focus stays: a move of the focus would end
        // the pass, and a text that is there must let the save go on.
        if (event.leftByEnter && !event.fromAcceptAll) {
            window_->select(FieldRecord);
        }
    } else {
        enableRecordAndPlay(false);
        if (event.leftByKey || event.fromAcceptAll) {
            window_->select(FieldWord);
            // Said, not only done: a Save that does nothing looks broken.
            window_->control(FieldWord)->showInputMessage(NeedsTextMessage);
        }
    }
    window_->setEnterActsAsTab(false);
    window_->display();
}

QCoro::Task<> ReminderForm::resetDateAndTime() {
    store::ReminderRecord& record = file_.record();
    record.date = record.mirroredDate = core::today();
    record.time = record.mirroredTime = core::timeOfDay();
    // Written at once, as the buffer stands; what comes of it is not looked at: the buffer
    // keeps the values and Save writes them again.
    const store::Status written = co_await file_.put();
    static_cast<void>(written);
    window_->display();
}

void ReminderForm::help() {
    // On a thread of its own: the form stays open and usable beside the viewer, which
    // outlives the form if the user leaves it open.
    core::startThread(viewer::VocalertHelp, core::DefaultThreadStack);
    proc_.resumeAfterCall();
}

QCoro::Task<> ReminderForm::closing() {
    // A cancelled insert leaves no record behind.
    if (proc_.pendingResponse != Response::Completed && is(Request::Insert) && reserved_) {
        // A reservation that cannot be removed now is removed by the next list window
        // that opens, once no program holds its lock.
        const store::Status removed = co_await file_.remove();
        static_cast<void>(removed);
        reserved_ = false;
    }
    // Saved or taken back: the record is no longer a blank reservation.
    reservationLock_.reset();
}

// -- Exit -------------------------------------------------------------------------------

QCoro::Task<> ReminderForm::exitSequence() {
    use_.release();
    window_->setEnterActsAsTab(false);
    co_await recording_.closeAll();
    co_await waveFileFollowUp();
    proc_.end();
}

QCoro::Task<> ReminderForm::waveFileFollowUp() {
    const bool completed = proc_.pendingResponse == Response::Completed;
    if (is(Request::Delete) && completed) {
        const bool usable = co_await waveFileUsable();
        if (usable) {
            core::removeFile(waveFile());
        }
    } else if (is(Request::Change) && !completed) {
        oldRecording_.putBack();
    } else if (is(Request::Insert) && !completed && beforeSpeech_) {
        beforeSpeech_->putBack();
    }
}

QCoro::Task<bool> ReminderForm::waveFileUsable() {
    // The name comes from the shared file, which another station writes: one that could
    // reach outside the current folder is refused, as the sound commands refuse it.
    if (core::isBareFileName(waveFile())) {
        co_return true;
    }
    // A reserved record has no wave-file name yet: nothing to keep or remove, no error.
    if (waveFile().trimmed().isEmpty()) {
        co_return false;
    }
    co_await showMciError(runtime::mciErrorNumber(runtime::MciError::InvalidFileName),
                          QStringLiteral("MCI Error"), window_);
    co_return false;
}

// -- What the recording needs of the form -----------------------------------------------

void ReminderForm::showRecordButton(const QString& text, const QString& icon) {
    runtime::Control* record = window_->control(FieldRecord);
    record->setText(text);
    record->setIcon(icon);
    window_->display(FieldRecord);
}

void ReminderForm::redisplay() {
    window_->display();
}

void ReminderForm::focusSave() {
    window_->select(FieldOk);
}

runtime::Window* ReminderForm::boxParent() {
    return window_;
}

void ReminderForm::showRecordingStatus(const QString& text) {
    runtime::setFrameStatusText(2, text);
}

} // namespace vocalert::editor
