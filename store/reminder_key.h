#pragma once
// The keys of REMINDER, the text REM:KEY2 compares by, and the positions that find a record
// again: what the procedures and every store of reminders speak of alike.

#include <QByteArray>
#include <QString>

namespace vocalert::store {

// The three keys, in ascending order of their components.
enum class ReminderKey {
    Key1,    // REM:KEY1: REM:WORDID, unique
    Key2,    // REM:KEY2: REM:WORD ignoring letter case, unique among non-blank texts
    DateKey, // REM:DATEKEY: REM:DATE, then REM:TIME, duplicates allowed
};

// How the duplicate-key warning names a key: "Sorted By WordID", "Sorted By Reminder";
// REM:DATEKEY allows duplicates and has no name there (empty).
QString keyDescription(ReminderKey key);

// The text REM:KEY2 orders and compares by: REM:WORD with its letters in capitals
// (Windows-1252 letters included), all 30 bytes. The browse compares against it when it
// places its scroll thumb.
QByteArray upperWordKey(const QByteArray& word);

// An opaque value that finds a record again: 512 bytes, zero-filled after its contents.
// It holds the record's place in one order (a key or the record order). Positioning at
// a position whose record has since been deleted places the reading before the record
// that now follows in that order. Two positions of the same unchanged record are equal
// byte for byte; an empty QByteArray is "no position".
using Position = QByteArray;
inline constexpr int PositionSize = 512;

} // namespace vocalert::store
