#pragma once
// The warning catalogue: every warning and confirmation about files, records and requests.
// ShowWarning composes the message of warning `number` from its fixed phrases, the texts
// (trailing blanks removed) and the description of the runtime's current error, which it
// reads before anything else; shows it in a modal box with the warning's caption, icon,
// buttons and default; and returns the button pressed. Warnings 1, 3, 4, 5 and 22, and 2
// answered No, end the application (runtime::halt) with their end message after the box.
// A number without an entry shows nothing and returns 0.

#include "runtime/message_box.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vocalert::store {

// The warning numbers the program raises, by what they report.
enum Warning : int {
    WarningInvalidFile = 1,
    WarningInvalidKey = 2,
    WarningKeyRebuildError = 3,
    WarningFileCreationError = 4,
    WarningCreatedFileOpenError = 5,
    WarningRecordInsertError = 14,
    WarningUpdateOperationError = 15,
    WarningRecordUpdateError = 16,
    WarningDeleteOperationError = 17,
    WarningRecordDeleteRetry = 18,
    WarningDuplicateKey = 24,
    WarningAutoIncrementError = 25,
    WarningFileLoadError = 26,
    WarningCancelLoading = 27,
    WarningFileHasNoText = 28,
    WarningViewedFileEnd = 29,
    WarningFileAccessError = 30,
    WarningTransactionFraming = 34,
    WarningRecordRetrieval = 35,
    WarningViewOpen = 36,
};

QCoro::Task<int> ShowWarning(int number, QString text1 = {}, QString text2 = {}, QString text3 = {},
                             QString text4 = {});

// What ShowWarning would show for `number` with these texts and the current error, and
// the end message when the warning ends the application (for warning 2 that is the end
// after No). Empty when the number has no entry.
struct WarningBox {
    runtime::MessageBoxRequest box;
    QString endMessage;    // empty: the warning returns
    bool endsOnNo = false; // warning 2: only No ends the application
};
std::optional<WarningBox> composeWarning(int number, const QString& text1 = {},
                                         const QString& text2 = {}, const QString& text3 = {},
                                         const QString& text4 = {});

// The error description of the current error: for 90 the driver's text and code, else
// the runtime's text and code, as "text (code)", at most 150 characters.
QString errorDescription();

} // namespace vocalert::store
