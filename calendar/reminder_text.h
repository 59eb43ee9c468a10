#pragma once
// A calendar entry's text made into a reminder's: one line, every character one the record
// keeps (Windows-1252), at most 30 of them; and a text kept apart from another of the same
// letters (REM:KEY2 holds each text once, letter case ignored).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vocalert::calendar {

// `text` as a reminder keeps it; what had to change goes to `notes`.
QString reminderText(const QString& text, QStringList& notes);

// The value REM:KEY2 compares `text` by.
QByteArray textKey(const QString& text);

// `text` told apart as its `number`th ("Call Anna (2)"), cut to leave room for the number.
QString numberedText(const QString& text, int number);

} // namespace vocalert::calendar
