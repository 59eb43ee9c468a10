#pragma once
// What a failed save of a new reminder tells the user. A write refused as a duplicate
// names the key whose value another record already holds (warning 24, REM:KEY2 looked up
// first). When no look-up finds that record (another station removed it meanwhile, or the
// look-ups failed), the save still failed: it is reported as an insert error (warning 14)
// with the error of the look-up that failed, else with the write's own error. Any other
// failure of the write is an insert error with the write's error.

#include "core/error_state.h"
#include "store/status.h"
#include "warnings/warning.h"

namespace vocalert::editor {

struct InsertFailureReport {
    warnings::Warning warning;
    warnings::WarningTexts texts;
    core::CurrentError error;
};

// `byText` and `byIdentifier` are the look-ups of REM:KEY2 and REM:KEY1 (ReminderFile::
// duplicates); a look-up that was not made is given as not found.
InsertFailureReport insertFailureReport(const store::Status& write,
                                        const store::Result<bool>& byText,
                                        const store::Result<bool>& byIdentifier);

} // namespace vocalert::editor
