#include "scheduler/snooze.h"

#include "core/clock.h"
#include "core/error_state.h"
#include "scheduler/scan_minute.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vocalert::scheduler {

namespace {

struct LastPlay {
    store::ReminderRecord record;
    qint64 minute = 0;
};
std::optional<LastPlay> lastPlay;

void keepSnoozeOf(const store::ReminderRecord& record, qint64 minute) {
    // A thread of its own: the window whose scan played it may have closed since.
    core::startThread(
        [record, minute](core::Thread& thread) { return KeepSnooze(thread, record, minute); });
}

} // namespace

bool lastPlayKnown() {
    return lastPlay.has_value();
}

void snoozeLastPlay() {
    if (lastPlay) {
        keepSnoozeOf(lastPlay->record, lastPlay->minute);
    }
}

std::vector<runtime::NotificationAction> playActions() {
    return {{SnoozeAction, QStringLiteral("Again in 5 minutes")},
            {DismissAction, QStringLiteral("Dismiss")}};
}

void showPlayNotification(const QString& summary, const store::ReminderRecord& record,
                          const QString& word, qint64 minute) {
    lastPlay = LastPlay{record, minute};
    runtime::showDesktopNotification(summary, word, playActions(),
                                     [record, minute](const QString& key) {
                                         // Dismiss: the service has closed the notification, and
                                         // that is all it does.
                                         if (key != SnoozeAction) {
                                             return;
                                         }
                                         keepSnoozeOf(record, minute);
                                     });
}

qint64 snoozeMinute(qint64 played, qint64 now) {
    return std::max(played + SnoozeMinutes, now + 1);
}

store::Snooze snoozeOf(const store::ReminderRecord& record, qint64 minute) {
    store::Snooze snooze;
    snooze.wordId = record.wordId;
    snooze.word = store::wordBytes(record);
    const char* end = std::find(record.waveFile, record.waveFile + store::WaveFileWidth, '\0');
    snooze.waveFile = QByteArray(record.waveFile, end - record.waveFile);
    snooze.minute = minute;
    return snooze;
}

store::ReminderRecord recordOf(const store::Snooze& snooze) {
    store::ReminderRecord record;
    std::memset(record.waveFile, 0, store::WaveFileWidth);
    record.wordId = snooze.wordId;
    store::setWordBytes(record, snooze.word);
    std::memcpy(record.waveFile, snooze.waveFile.constData(),
                std::size_t(std::min<qsizetype>(snooze.waveFile.size(), store::WaveFileWidth - 1)));
    return record;
}

QCoro::Task<> KeepSnooze(core::Thread& thread, store::ReminderRecord record, qint64 played) {
    core::markRunning(&thread);
    shell::ReminderFileUse use =
        co_await shell::ReminderFileUse::acquire(thread, shell::CheckWait::InBackground);
    core::markRunning(&thread);
    if (!use.held()) {
        co_return; // the file could not be opened; its warning has been shown
    }
    const qint64 now = wallMinuteOf(core::clockNow()).index();
    store::ReminderFile file(thread);
    const store::Status begun = co_await file.beginTransaction();
    // Other windows may have run while this one waited for the lock: this thread is the
    // running one again.
    const bool locked = !begun.ok();
    core::markRunning(&thread);
    if (locked) {
        co_return;
    }
    const store::Status kept =
        store::addSnooze(file.backend(), snoozeOf(record, snoozeMinute(played, now)));
    if (!kept.ok()) {
        // The failure stays this thread's current error, which the caller reads.
        file.rollback();
        thread.currentError() = kept.error();
        co_return;
    }
    const store::Status committed = co_await file.commit();
    core::markRunning(&thread);
    if (!committed.ok()) {
        // The failure stays this thread's current error, which the caller reads.
        thread.currentError() = committed.error();
    }
}

} // namespace vocalert::scheduler
