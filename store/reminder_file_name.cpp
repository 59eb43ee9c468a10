/*
 * Builds the reminder file's name from its label and extension.
 */
#include "store/reminder_file_name.h"

namespace vocalert::store {

QString reminderFileName() {
    return ReminderFileLabel + QStringLiteral(".sqlite");
}

} // namespace vocalert::store
