/*
 * Converts between the packed reminder record, its raw byte image and the text of its fields. A
 * record starts from the cleared state, which is also what a bad image gives. The text setters
 * turn their input into Windows-1252 first and fit the bytes to the field afterwards, so widths
 * count bytes. No state is kept between calls.
 */
#include "store/reminder_record.h"

#include "core/ansi_text.h"

#include <algorithm>
#include <cstring>

namespace vocalert::store {

void clearRecord(ReminderRecord& record) {
    std::memset(&record, 0, sizeof record);
    // The blanks must follow the zero fill, which covers the whole record.
    std::memset(record.word, ' ', sizeof record.word);
    record.repeat[0] = ' ';
    record.deleteReminder[0] = ' ';
}

ReminderRecord clearedRecord() {
    ReminderRecord record;
    clearRecord(record);
    return record;
}

QByteArray recordImage(const ReminderRecord& record) {
    return QByteArray(reinterpret_cast<const char*>(&record), ReminderRecordSize);
}

ReminderRecord recordFromImage(const QByteArray& image) {
    ReminderRecord record = clearedRecord();
    if (image.size() == ReminderRecordSize) {
        std::memcpy(&record, image.constData(), ReminderRecordSize);
    }
    return record;
}

bool operator==(const ReminderRecord& a, const ReminderRecord& b) {
    // The record has no gaps, so this compares every field, including any bytes behind the wave
    // file's terminator.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QByteArray wordBytes(const ReminderRecord& record) {
    return QByteArray(record.word, WordWidth);
}

void setWordBytes(ReminderRecord& record, const QByteArray& bytes) {
    const auto n = std::min<qsizetype>(bytes.size(), WordWidth);
    // Blanks first, so a short text is padded: 5 bytes leave 25 blanks, while 40 bytes are cut to
    // 30.
    std::memset(record.word, ' ', WordWidth);
    std::memcpy(record.word, bytes.constData(), std::size_t(n));
}

QString wordText(const ReminderRecord& record) {
    int length = WordWidth;
    while (length > 0 && record.word[length - 1] == ' ') {
        --length;
    }
    return core::fromAnsi(QByteArray(record.word, length));
}

void setWordText(ReminderRecord& record, const QString& text) {
    setWordBytes(record, core::toAnsi(text));
}

QString waveFileText(const ReminderRecord& record) {
    // Without a zero byte the search stops at the field's end and all 51 bytes are taken.
    const auto* end = std::find(record.waveFile, record.waveFile + WaveFileWidth, '\0');
    return core::fromAnsi(QByteArray(record.waveFile, end - record.waveFile));
}

void setWaveFileText(ReminderRecord& record, const QString& text) {
    const QByteArray bytes = core::toAnsi(text);
    // A zero byte inside the name would end it there anyway; cut it at 50 characters.
    const auto n = std::min<qsizetype>(bytes.size(), WaveFileWidth - 1);
    // Zeroing the whole field leaves no rest of a longer old name, which would make equal names
    // compare as different.
    std::memset(record.waveFile, 0, WaveFileWidth);
    std::memcpy(record.waveFile, bytes.constData(), std::size_t(n));
}

RecordTexts recordTexts(const ReminderRecord& record) {
    return {wordText(record), waveFileText(record)};
}

QString RecordTexts::storedWord() const {
    return word.leftJustified(WordWidth, QLatin1Char(' '));
}

bool wordIsBlank(const ReminderRecord& record) {
    return std::all_of(record.word, record.word + WordWidth, [](char c) { return c == ' '; });
}

} // namespace vocalert::store
