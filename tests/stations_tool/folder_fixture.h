#pragma once
// Working folders for vocalert-stations: filled with reminders, side tables and recordings
// through the reminder file's own store, and read back whole to compare.

#include "store/missed_marks.h"
#include "store/recurrences.h"
#include "store/reminder_record.h"
#include "store/snoozes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace vocalert::testing {

// What a folder is filled with.
struct SampleReminders {
    std::vector<store::ReminderRecord> records; // in record order
    std::optional<qint64> scanMark;
    std::optional<qint64> seenMark;
    std::vector<store::MissedEntry> missed;
    std::vector<store::Snooze> snoozes;
    std::vector<store::Recurrence> recurrences; // by identifier
    std::map<QString, QByteArray> waves;        // every one named by a record or a snooze
};

// `count` records whose identifiers run downwards from `firstId` (so that record order is
// not REM:KEY1's), with Windows-1252 texts, a few blank ones, bytes after REM:WAVEFILE's
// terminator and every field varied; a recording for every third, two snoozes (one of a
// reminder deleted since, whose recording is still in the folder), two missed reminders,
// two recurrence rules and, when `marks`, both marks.
SampleReminders sampleReminders(int count, std::uint32_t firstId, bool marks);

// Fills `dir` with `sample`: its REMINDER.sqlite made (a record inserted and deleted
// halfway, so that the record numbers have a gap) and its wave files written.
void fillFolder(const QString& dir, const SampleReminders& sample);

// What a folder holds, as the copy must keep it.
struct FolderReminders {
    std::vector<QByteArray> images; // every record's 105 bytes, in record order
    std::optional<qint64> scanMark;
    std::optional<qint64> seenMark;
    std::vector<std::pair<std::uint32_t, qint64>> missed;
    std::vector<std::tuple<std::uint32_t, QByteArray, QByteArray, qint64>> snoozes; // no ids
    std::vector<store::Recurrence> recurrences;
    std::map<QString, QByteArray> waves; // every *.WAV of the folder
};
FolderReminders readFolder(const QString& dir);
FolderReminders expectedFolder(const SampleReminders& sample);

// Compares part by part, so that a failure says which part differs.
void expectSameReminders(const FolderReminders& actual, const FolderReminders& expected);

} // namespace vocalert::testing
