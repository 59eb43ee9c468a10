/*
 * Settles a failed write in one pass with early returns: a look-up that confirms the duplicate
 * wins, then an error from a look-up, and last the write's own error.
 */
#include "editor/insert_failure.h"

#include "store/reminder_file.h"

namespace vocalert::editor {

InsertFailureReport insertFailureReport(const store::Status& write,
                                        const store::Result<bool>& byText,
                                        const store::Result<bool>& byIdentifier) {
    using warnings::Warning;
    if (write.is(core::ErrorCode::DuplicateKey)) {
        if (byText.valueOr(false)) {
            return {Warning::DuplicateKey, {store::keyDescription(store::ReminderKey::Key2)}, {}};
        }
        if (byIdentifier.valueOr(false)) {
            return {Warning::DuplicateKey, {store::keyDescription(store::ReminderKey::Key1)}, {}};
        }
        // Reached only when neither look-up found a record, since valueOr(false) counts a failed
        // one as not found.
        for (const store::Result<bool>* lookup : {&byText, &byIdentifier}) {
            if (!lookup->ok()) {
                return {Warning::RecordInsertError, {}, lookup->status().error()};
            }
        }
    }
    return {Warning::RecordInsertError, {}, write.error()};
}

} // namespace vocalert::editor
