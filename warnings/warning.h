#pragma once
// The entries of the warning catalogue and the forms some of them choose between. Every
// warning and confirmation about files, records and requests is one of these.

#include <QString>

#include <variant>

namespace vocalert::warnings {

// The catalogue's entries; the values are the numbers the catalogue is known by.
enum class Warning : int {
    InvalidFile = 1,
    InvalidKey = 2,
    KeyRebuildError = 3,
    FileCreationError = 4,
    CreatedFileOpenError = 5,
    ProcedureNotDefined = 6,
    RecordReadError = 7,
    ValueTooHigh = 8,
    ValueTooLow = 9,
    ValueOutOfRange = 10,
    ValueNotInFile = 11,
    ReferencedOnUpdate = 12,
    ReferencedOnDelete = 13,
    RecordInsertError = 14,
    UpdateOperationError = 15,
    RecordUpdateRetry = 16,
    DeleteOperationError = 17,
    RecordDeleteRetry = 18,
    InsertNotAllowed = 19,
    ChangeNotAllowed = 20,
    DeleteNotAllowed = 21,
    FileCreationNotAllowed = 22,
    ConfirmCancel = 23,
    DuplicateKey = 24,
    AutoIncrementError = 25,
    FileLoadError = 26,
    CancelLoading = 27,
    FileHasNoText = 28,
    ViewedFileEnd = 29,
    FileAccessError = 30,
    ProcessError = 31,
    ConfirmDelete = 32,
    SaveChanges = 33,
    TransactionFraming = 34,
    RecordRetrieval = 35,
    ViewOpen = 36,
};
inline constexpr int WarningCount = 36;

// ViewedFileEnd: which end of the viewed file the search ran into.
enum class SearchDirection { Down, Up };
// ProcessError: the operation that failed.
enum class Process { Put, Delete };
// TransactionFraming: the transaction that could not begin.
enum class Transaction { Update, Delete };

// The form of an entry that has two: none for the others. The form also stands for
// text 1 where the entry's message names it (TransactionFraming).
using Variant = std::variant<std::monostate, SearchDirection, Process, Transaction>;

// The word each form is named by ("Down", "Put", "Update", ...); empty for none.
QString variantName(const Variant& variant);

// The texts put into a message, each without its trailing blanks.
struct WarningTexts {
    QString text1;
    QString text2;
    QString text3;
};

} // namespace vocalert::warnings
