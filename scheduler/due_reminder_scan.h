#pragma once
// PlayDueReminders: the scan that a reminder list window runs on each tick of its minute
// timer. It plays the wave file of every reminder due in the minute, counts its repeats
// down a minute apart, and after the last play deletes the reminder or gives it back its
// mirrored date, time and repeat count; then the window rebuilds its page.
//
// Every due reminder plays in its minute, once, whichever window or station scans it:
// - the scan compares with the minute it scans (scan_minute.h), from one reading of the
//   clock, and finds the due reminders through REM:DATEKEY (due_rules.h);
// - the scan that finds something due claims the minute (store/transaction_role.h,
//   tryClaimMinute): its transaction moves the scan mark (store/scan_mark.h) to the minute
//   unless the mark covers it already, and a later scan of a minute not after it plays
//   nothing. Of the stations that scan a minute at once, one claims it; the others learn
//   that it is taken as soon as that one commits, with no wait for the write lock. A
//   clock set back by more than an hour scans normally again;
// - it is one unit of work: one write transaction, the claim's, that writes only the
//   records it changed and the mark, and no message box while that transaction is open
//   (its boxes come after the commit, in the order they arose). A minute with nothing
//   due writes nothing and claims nothing. When another station holds the write lock past
//   the wait, this minute plays nothing here: that station records the minute if it
//   scanned it.
//
// Each list window has its own scan, which works in a record buffer of its own (never the
// window's, which a form the window called may be editing) and plays through an MCI
// session of its own. A sound still playing when the window closes plays
// on; a form's "close all" stops it. Each play is also shown as a desktop notification,
// which offers to play it again in 5 minutes (scheduler/snooze.h). The snoozes due in a
// minute play in that minute's scan, after its reminders, within the same unit of work and
// under the same scan mark, so that each plays once.

#include "core/thread.h"
#include "runtime/message_box.h"
#include "runtime/sound/mci_session.h"
#include "scheduler/scan_minute.h"
#include "store/reminder_record.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vocalert::store {
class ReminderFile;
} // namespace vocalert::store

namespace vocalert::scheduler {

// One play of a reminder, as the scan sent it.
struct PlayedReminder {
    std::uint32_t wordId = 0;
    QString word;     // REM:WORD without its trailing blanks
    QString waveFile; // REM:WAVEFILE
    WallMinute minute;
    quint32 mciResult = 0; // what "play" answered; 0 = playing
    bool snoozed = false;  // a snooze's play (scheduler/snooze.h), not one of its plays
};

// What one PlayDueReminders did: the minutes it scanned, in order, and what played.
struct ScanReport {
    std::vector<WallMinute> minutes;
    std::vector<PlayedReminder> plays;
};

class DueReminderScan {
public:
    explicit DueReminderScan(core::Thread& thread);
    ~DueReminderScan();
    DueReminderScan(const DueReminderScan&) = delete;
    DueReminderScan& operator=(const DueReminderScan&) = delete;

    // Scans for the tick of `minute` (the minute timer's minute: local time, seconds 0;
    // an invalid one means "the minute the clock is in"). Sets TimerRefreshPending.
    QCoro::Task<> PlayDueReminders(const QDateTime& minute);

    // Records the minutes this program scanned as seen in the store (missed_reminders.h),
    // so that a missed-reminder check at any station takes none of them for a gap. Its own
    // small transaction, apart from the scan's unit of work, and none when the store's
    // marks already cover them (another window or station got there first, or a play
    // moved the scan mark). A list window runs it after each scan; it does not wait for the
    // write lock, and one that does not get it leaves the minutes to the next one.
    QCoro::Task<> RecordMinutesSeen();

    // Set by every scan, whether or not anything played; the list window rebuilds its page
    // after the event and clears it.
    bool TimerRefreshPending = false;

    const ScanReport& lastReport() const { return report_; }
    // The start of the minute the last scan took; invalid before the first.
    const QDateTime& lastScanned() const { return lastScanned_; }

private:
    using Boxes = std::vector<runtime::MessageBoxRequest>;

    // What playIfDue did with the record in the file's buffer: nothing (it was not due),
    // or played it, changing it or not; with the texts the play used.
    struct PlayOutcome {
        bool played = false;
        bool changed = false;
        store::RecordTexts texts;
    };

    QCoro::Task<> scanMinute(WallMinute minute, Boxes& boxes);
    QCoro::Task<PlayOutcome> playIfDue(store::ReminderFile& file, WallMinute minute, Boxes& boxes);
    // Plays `record`, whose texts are `texts` (converted once for the whole play).
    void play(const store::ReminderRecord& record, const store::RecordTexts& texts,
              WallMinute minute, bool snoozed, Boxes& boxes);

    core::Thread& thread_;              // the window's: its boxes show over its last window
    std::unique_ptr<core::Thread> own_; // the scan's record buffer and current error
    std::unique_ptr<runtime::MciSession> session_;
    QDateTime lastScanned_; // the start of the minute the last scan took
    ScanReport report_;
};

} // namespace vocalert::scheduler
