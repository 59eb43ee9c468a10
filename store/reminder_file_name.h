#pragma once
// Where the reminder file lives: its name in the working folder.

#include <QString>

namespace vocalert::store {

// The file name without extension, and the name under which the driver opens it.
inline const QString ReminderFileLabel = QStringLiteral("REMINDER");
QString reminderFileName(); // "REMINDER.sqlite"

} // namespace vocalert::store
