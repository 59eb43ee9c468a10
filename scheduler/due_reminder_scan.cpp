#include "scheduler/due_reminder_scan.h"

#include "core/clock.h"
#include "core/error_state.h"
#include "core/pictures.h"
#include "runtime/play_sign.h"
#include "runtime/sound/mci_send_string.h"
#include "runtime/window.h"
#include "scheduler/due_rules.h"
#include "scheduler/missed_reminders.h"
#include "scheduler/snooze.h"
#include "store/date_key_ranges.h"
#include "store/recordings.h"
#include "store/reminder_file.h"
#include "store/scan_mark.h"
#include "store/snoozes.h"
#include "store/store_context.h"

namespace vocalert::scheduler {

namespace {

// The reply buffer handed to MCI with each play command; what MCI writes there is not used.
constexpr int PlayReplyLength = 81;
const QString PlayCommandPrefix = QStringLiteral("play ");

// Whether a scan of any window or station has played something in `minute` or after it,
// within the hour before the mark (store::markCovers). A mark that cannot be read is no
// mark.
bool alreadyScanned(store::ReminderBackend& store, WallMinute minute) {
    return store::markCovers(store::readScanMark(store).valueOr(std::nullopt), minute.index());
}

runtime::MessageBoxRequest warningBox(const QString& text) {
    return {text, QStringLiteral("Warning!"), runtime::BoxIcon::None, runtime::Button::Ok,
            runtime::Button::Ok};
}

// A delete or write has failed when the runtime's error text is not empty after it.
QString minuteText(WallMinute minute) {
    return core::formatPicture(QStringLiteral("t3"), minute.firstTimeValue());
}

} // namespace

DueReminderScan::DueReminderScan(core::Thread& thread)
    : thread_(thread), own_(std::make_unique<core::Thread>(thread.id(), 0)),
      session_(std::make_unique<runtime::MciSession>(runtime::MciSession::Kind::ReminderScan)) {}

DueReminderScan::~DueReminderScan() {
    // A reminder still playing when the window closes is heard to its end.
    runtime::keepUntilSoundsEnd(std::move(session_));
}

QCoro::Task<> DueReminderScan::PlayDueReminders(const QDateTime& minute) {
    // The scan reads and writes in a record buffer of its own: it may run while a form of
    // the same window edits the window's buffer.
    core::markRunning(own_.get());
    store::handStore(*own_, store::storeOf(thread_));
    TimerRefreshPending = true;
    report_ = {};
    // The one reading of the clock: every minute this scan covers follows from it.
    const QDateTime now = core::clockNow();
    const QDateTime scanned = minuteToScan(minute, now);
    std::vector<WallMinute> minutes;
    if (lastScanned_.isValid()) {
        minutes = minutesJumpedOver(lastScanned_, scanned);
    }
    minutes.push_back(wallMinuteOf(scanned));
    lastScanned_ = scanned;

    Boxes boxes;
    for (const WallMinute wallMinute : minutes) {
        co_await scanMinute(wallMinute, boxes);
    }
    core::markRunning(&thread_);
    // Only now, with every transaction ended, can a box wait for the user.
    for (const runtime::MessageBoxRequest& box : boxes) {
        co_await runtime::messageBox(box, runtime::lastWindowOf(thread_));
        core::markRunning(&thread_);
    }
}

QCoro::Task<> DueReminderScan::RecordMinutesSeen() {
    store::handStore(*own_, store::storeOf(thread_));
    co_await RecordMinutesScanned(*own_, SeenWrite::IfFree);
    core::markRunning(&thread_);
}

QCoro::Task<> DueReminderScan::scanMinute(WallMinute minute, Boxes& boxes) {
    report_.minutes.push_back(minute);
    store::ReminderBackend& store = store::storeOf(*own_);
    noteMinuteScanned(store, minute.index());
    const std::vector<store::DateTimeRanges> ranges = dueRanges(minute);
    // A read first: in most minutes nothing is due, and such a minute writes nothing.
    if (alreadyScanned(store, minute) ||
        (store::findPlayableInDateKey(store, ranges).valueOr({}).empty() &&
         store::readSnoozesUpTo(store, minute.index()).valueOr({}).empty())) {
        co_return;
    }
    // The minute is claimed, not queued for: one scan of one station gets it, and every
    // other learns at once that it is taken (store/transaction_role.h, tryClaimMinute).
    store::ReminderFile file(*own_);
    const store::Result<store::MinuteClaim> claim = co_await file.claimMinute(minute.index());
    // Other windows may have run while this one waited: this thread is the running one
    // again.
    core::markRunning(own_.get());
    if (!claim.ok() || *claim == store::MinuteClaim::Taken) {
        // Taken: another window or station played the minute. Not claimed: another station
        // is writing past the wait; it records the minute if it scanned it.
        co_return;
    }
    // Read again inside the claim: another station may have changed the reminders since.
    const store::Result<std::vector<store::Position>> found =
        store::findPlayableInDateKey(store, ranges);
    const bool readFailed = !found.ok();
    const std::vector<store::Position> due = found.valueOr({});
    store::Result<std::vector<store::Snooze>> snoozes = std::vector<store::Snooze>{};
    if (!readFailed) {
        snoozes = store::readSnoozesUpTo(store, minute.index());
    }
    if (readFailed || !snoozes.ok() || (due.empty() && snoozes->empty())) {
        file.rollback(); // the claim with it: the minute is as it was
        co_return;
    }

    // Every write below belongs to this transaction; boxes wait until it has ended.
    QString firstChanged; // REM:WORD of the first record the scan changed
    for (const store::Position& position : due) {
        const store::Status read = file.reget(position);
        if (!read.ok()) {
            continue;
        }
        const PlayOutcome outcome = co_await playIfDue(file, minute, boxes);
        if (outcome.changed && firstChanged.isNull()) {
            firstChanged = outcome.texts.storedWord();
        }
    }
    // Snoozes play after the reminders due in their minute; one whose minute passed while
    // no station scanned is dropped unplayed, as a reminder's missed minute does not play.
    // The removals are not reported one by one: the commit below is what the scan reports
    // on. The claim wrote the scan mark; it commits with them.
    for (const store::Snooze& snooze : *snoozes) {
        if (snooze.minute == minute.index()) {
            const store::ReminderRecord record = recordOf(snooze);
            play(record, store::recordTexts(record), minute, true, boxes);
        }
        static_cast<void>(store::removeSnooze(store, snooze.id));
    }
    const store::Status committed = co_await file.commit();
    const core::CurrentError commitError = committed.error();
    core::markRunning(own_.get());
    if (commitError.code != 0 && !firstChanged.isNull()) {
        // Rolled back: the plays have happened, their counting is lost.
        boxes.push_back(warningBox(QStringLiteral("Error saving ") + firstChanged +
                                   QStringLiteral(". ") + commitError.text));
    }
}

QCoro::Task<DueReminderScan::PlayOutcome>
DueReminderScan::playIfDue(store::ReminderFile& file, WallMinute minute, Boxes& boxes) {
    store::ReminderRecord& record = file.record();
    const DueRule rule = dueRule(record, minute);
    if (rule == DueRule::NotDue) {
        co_return PlayOutcome{};
    }
    // The texts do not change in the play (only its counts and times do): converted here,
    // they serve the play, its report and notification and the failure messages.
    const store::RecordTexts texts = store::recordTexts(record);
    const store::ReminderRecord before = record;
    // A reminder armed again with the very values it had is not counted as changed.
    const auto outcome = [&] { return PlayOutcome{true, !(record == before), texts}; };
    play(record, texts, minute, false, boxes);
    if (countPlay(file.backend(), record) == AfterPlay::Delete) {
        // The record only: the wave file stays on disk.
        const store::Status removed = co_await file.remove();
        if (!removed.ok()) {
            boxes.push_back(warningBox(QStringLiteral("Error deleting ") + texts.storedWord() +
                                       QStringLiteral(". ") + removed.error().text));
            if (rule == DueRule::Daily) {
                // A daily reminder is written with its play counted before it is deleted,
                // so one whose delete failed stays with no plays to come. The result of
                // that write is not examined.
                const store::Status counted = co_await file.put();
                static_cast<void>(counted);
            }
        }
        co_return outcome();
    }
    const store::Status saved = co_await file.put();
    if (!saved.ok()) {
        boxes.push_back(warningBox(QStringLiteral("Error saving ") + texts.storedWord() +
                                   QStringLiteral(". ") + saved.error().text));
    }
    co_return outcome();
}

void DueReminderScan::play(const store::ReminderRecord& record, const store::RecordTexts& texts,
                           WallMinute minute, bool snoozed, Boxes& boxes) {
    const QString& waveFile = texts.waveFile;
    // Another station may have recorded it: the working folder's copy is brought up to date
    // first. A copy that could not be is played as it is.
    if (store::isRecordingName(waveFile)) {
        const store::Status refreshed = store::refreshRecording(store::storeOf(*own_), waveFile);
        (void)refreshed;
    }
    // The name goes as it stands: MCI finds it in the current directory, and refuses a
    // name with a directory in it.
    QString reply;
    const quint32 result =
        runtime::mciSendString(*session_, PlayCommandPrefix + waveFile, &reply, PlayReplyLength);
    if (result != 0) {
        // The play counts as done all the same.
        boxes.push_back({QStringLiteral("MCI Error"), QStringLiteral("Error #%1").arg(result),
                         runtime::BoxIcon::Exclamation, runtime::Button::Ok, runtime::Button::Ok});
    }
    const QString& word = texts.word;
    report_.plays.push_back({record.wordId, word, waveFile, minute, result, snoozed});
    showPlayNotification(QStringLiteral("Reminder at ") + minuteText(minute), record, word,
                         minute.index());
    runtime::showPlaySign(minuteText(minute) + QStringLiteral("  ") + word);
}

} // namespace vocalert::scheduler
