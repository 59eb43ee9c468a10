#pragma once
// What the minute scan's tests share: a real REMINDER file in a scratch folder, scripted
// message boxes, the test clock, a thread for the scan (a list window's) and one for
// looking at the file, and helpers to add reminders and run ticks.
//
// These tests run in Europe/Berlin time (TZ is set by the test command), so the
// daylight-saving days of 2026 are 29 March (02:00 CET becomes 03:00 CEST) and
// 25 October (03:00 CEST becomes 02:00 CET). There is no sound server and no desktop
// bus: every play answers with an MCI error, as on a machine without sound.

#include "core/error_state.h"
#include "core/thread.h"
#include "scheduler/due_reminder_scan.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/station/station.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vocalert::testing {

// A moment of the local clock.
QDateTime local(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0);

// Day numbers and time values as the records hold them.
std::int32_t dayOf(int year, int month, int day);
std::int32_t timeAt(int hour, int minute);

struct ReminderSpec {
    std::uint32_t id = 0;
    QString word;
    std::int32_t date = 0;
    std::int32_t time = 0;
    int repeats = 1;
    bool deleteAfter = false;
    // The mirrored values; by default those entered (date, time, repeats), as the form
    // copies them when it adds a reminder.
    std::optional<std::int32_t> mirroredDate;
    std::optional<std::int32_t> mirroredTime;
    std::optional<int> mirroredRepeats;
};

// The name the form gives a reminder's wave file: "REM" + five digits + ".WAV".
QString waveFileFor(std::uint32_t id);
// Writes a short silent wave file in the recording format (8-bit mono, 11025 Hz).
void writeSilentWave(const QString& path, int milliseconds = 200);

// The identifiers a scan played, in the order it played them.
std::vector<std::uint32_t> playedIds(const scheduler::ScanReport& report);

class ScanTest : public ::testing::Test {
protected:
    ScanTest();
    void SetUp() override;
    void TearDown() override;

    // Adds a reminder as the form does (its wave file named, not recorded).
    void add(const ReminderSpec& spec);
    // The reminder with this identifier as the file holds it now; nothing when it is gone.
    std::optional<store::ReminderRecord> stored(std::uint32_t id);
    int reminderCount();

    // One tick of a list window's minute timer: the clock stands at `at`, and the tick
    // carries `tickMinute` (by default the minute `at` falls in).
    scheduler::ScanReport tick(scheduler::DueReminderScan& scan, const QDateTime& at,
                               const QDateTime& tickMinute = {});

    // Commits of the file by this program, and rows it has changed, so far.
    std::uint64_t commits();
    std::int64_t rowsChanged();
    // Whether the file has the scan_mark table.
    bool hasScanMarkTable();

    ScratchFolder folder;
    ScriptedBoxes boxes;
    // The reminder file of the test, handed to both threads below.
    store::ReminderStore reminders;
    core::Thread thread{1, 0}; // the list window's
    core::Thread reader{2, 0}; // the test's own look at the file
    shell::ReminderFileUse use;
};

// "caption|text" of a box.
QString boxLine(const runtime::MessageBoxRequest& box);

} // namespace vocalert::testing
