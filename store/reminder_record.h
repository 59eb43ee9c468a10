#pragma once
// The reminder record: the 105-byte image that every part of the program reads and
// writes. Fields are packed without gaps, numbers little-endian, strings Windows-1252
// bytes (convert at the window boundary with core/ansi_text.h). The file keeps every
// byte of it as written.

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vocalert::store {

#pragma pack(push, 1)
struct ReminderRecord {
    std::uint32_t wordId;           // REM:WORDID, unique identifier
    char word[30];                  // REM:WORD, blank-padded, no terminator
    char waveFile[51];              // REM:WAVEFILE, zero-terminated, at most 50 characters
    char repeat[1];                 // REM:REPEAT, kept as found
    std::uint8_t repeatNum;         // REM:REPEATNUM, plays still to come
    std::uint8_t mirroredRepeatNum; // REM:MIRROREDREPEATNUM
    std::int32_t date;              // REM:DATE, runtime day number, 0 = every day
    std::int32_t mirroredDate;      // REM:MIRROREDDATE
    std::int32_t time;              // REM:TIME, hundredths since midnight + 1, 0 = none
    std::int32_t mirroredTime;      // REM:MIRROREDTIME
    char deleteReminder[1];         // REM:DELETEREMINDER, "1" = delete after the last play
};
#pragma pack(pop)

// The image is the in-memory layout, so it is only right on a little-endian machine.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(ReminderRecord) == 105);
static_assert(offsetof(ReminderRecord, wordId) == 0);
static_assert(offsetof(ReminderRecord, word) == 4);
static_assert(offsetof(ReminderRecord, waveFile) == 34);
static_assert(offsetof(ReminderRecord, repeat) == 85);
static_assert(offsetof(ReminderRecord, repeatNum) == 86);
static_assert(offsetof(ReminderRecord, mirroredRepeatNum) == 87);
static_assert(offsetof(ReminderRecord, date) == 88);
static_assert(offsetof(ReminderRecord, mirroredDate) == 92);
static_assert(offsetof(ReminderRecord, time) == 96);
static_assert(offsetof(ReminderRecord, mirroredTime) == 100);
static_assert(offsetof(ReminderRecord, deleteReminder) == 104);

inline constexpr int ReminderRecordSize = 105;
inline constexpr int WordWidth = 30;
inline constexpr int WaveFileWidth = 51; // 50 characters and the terminator

// Clearing: every string field blanks (REM:WAVEFILE the empty string), every number 0.
void clearRecord(ReminderRecord& record);
ReminderRecord clearedRecord();

// The raw image, and back (an image of another length gives a cleared record).
QByteArray recordImage(const ReminderRecord& record);
ReminderRecord recordFromImage(const QByteArray& image);

bool operator==(const ReminderRecord& a, const ReminderRecord& b);

// Field access as text. Getters drop the padding (REM:WORD's trailing blanks, everything
// from REM:WAVEFILE's terminator on); setters convert to Windows-1252 and pad REM:WORD
// with blanks or cut it at 30 bytes, and cut REM:WAVEFILE at 50 bytes, zero-filling the
// rest. Characters without a Windows-1252 code become 0x1A (refuse them at the entry).
QString wordText(const ReminderRecord& record);
void setWordText(ReminderRecord& record, const QString& text);
QString waveFileText(const ReminderRecord& record);
void setWaveFileText(ReminderRecord& record, const QString& text);

// The same on raw bytes (no conversion), for callers that already hold Windows-1252.
QByteArray wordBytes(const ReminderRecord& record); // all 30 bytes, blanks included
void setWordBytes(ReminderRecord& record, const QByteArray& bytes);

// Both texts at once, as wordText() and waveFileText() give them: for a caller that uses
// them more than once (a play shows, reports and plays them), converted once.
struct RecordTexts {
    QString word;     // REM:WORD without its trailing blanks
    QString waveFile; // REM:WAVEFILE up to its terminator
    // REM:WORD as stored, all 30 characters: `word` with its trailing blanks back
    // (Windows-1252 gives one character for each byte).
    QString storedWord() const;
};
RecordTexts recordTexts(const ReminderRecord& record);

// Whether REM:WORD holds only blanks (the test ignores trailing blanks).
bool wordIsBlank(const ReminderRecord& record);

} // namespace vocalert::store
