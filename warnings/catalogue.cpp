// The catalogue's entries and how a message is composed from one.
#include "runtime/trailing_blanks.h"
#include "warnings/warning_box.h"

#include <array>

namespace vocalert::warnings {

namespace {

using runtime::BoxIcon;
using runtime::Button;
using runtime::withoutTrailingBlanks;

// Counts UTF-16 units of the finished description, code and brackets included. Only
// errorDescription applies it, and not to driver errors.
constexpr int DescriptionLimit = 150;

// A message is written with the pieces {E} (the error description), {1} {2} {3} (the
// texts) and {1l} (text 1 in lower case); everything else stands as it is.
struct Entry {
    // Read only by the compile-time order check; at run time an entry is found by its position,
    // not by this field.
    Warning warning;
    // The strings in this table are turned into QStrings with fromLatin1, so each byte becomes one
    // character. A letter outside ASCII saved as UTF-8 would show up as two or more wrong
    // characters.
    const char* caption;
    BoxIcon icon;
    runtime::Buttons buttons;
    Button defaultButton;
    const char* text;
    // Null leaves WarningBox::endMessage empty, which endsAfter reads as "the application goes
    // on". An empty string here would therefore act just like null.
    const char* endMessage = nullptr; // ends the application after the box
};

// The second form of an entry that has two, and what selects it.
struct Alternative {
    const char* caption; // nullptr: the entry's own
    // Replaces the entry's text as a whole and may use the same pieces. Icon, buttons, default
    // button and end message have no second form and stay the entry's.
    const char* text;
};

constexpr auto Ex = BoxIcon::Exclamation;
constexpr auto Qu = BoxIcon::Question;
constexpr Button Ok = Button::Ok;
constexpr runtime::Buttons YesNo = runtime::ButtonsYesNo;
constexpr runtime::Buttons YesNoCancel = runtime::ButtonsYesNoCancel;
constexpr runtime::Buttons OkCancel = runtime::ButtonsOkCancel;
constexpr runtime::Buttons RetryCancel = runtime::ButtonsRetryCancel;
using W = Warning;

// In the order of the numbers: entry n is at n - 1 (checked below). Entries with two forms
// hold the first; the second is one of the Alternatives after the table.
constexpr std::array<Entry, WarningCount> Catalogue = {{
    {W::InvalidFile, "Invalid File", Ex, Ok, Ok,
     "Error: ({E}) accessing {1}.  Press OK to end this application.", "Invalid File!"},
    {W::InvalidKey, "Invalid Key", Qu, YesNo, Button::Yes,
     "{1} key file is invalid.  Do you want to rebuild the key?", "Invalid Key!"},
    {W::KeyRebuildError, "Key Rebuild Error", Ex, Ok, Ok,
     "Error: ({E}) repairing key for {1}.  Press OK to end this application.",
     "Error Rebuilding Key!"},
    {W::FileCreationError, "File Creation Error", Ex, Ok, Ok,
     "Error: ({E}) creating {1}.  Press OK to end this application.", "File Creation Error!"},
    {W::CreatedFileOpenError, "File Creation Error", Ex, Ok, Ok,
     "Error: ({E}) opening created file:{1}.  Press OK to end this application.",
     "File Creation Error!"},
    {W::ProcedureNotDefined, "Procedure not defined", Ex, Ok, Ok,
     "The Procedure {1} has not been defined."},
    // No procedure raises 7; its caption and icon are ours.
    {W::RecordReadError, "Record Read Error", Ex, Ok, Button::None,
     "Unable to read keyed record.  Error: {E}.  Insert Aborted"},
    {W::ValueTooHigh, "Range Error", Ex, Ok, Ok, "The value of {1} must be lower than {2}."},
    {W::ValueTooLow, "Range Error", Ex, Ok, Ok, "The value of {1} must be higher than {2}."},
    {W::ValueOutOfRange, "Range Error", Ex, Ok, Ok,
     "The value of {1} must be between {2} and {3}."},
    {W::ValueNotInFile, "Field Contents Error", Ex, Ok, Ok,
     "The value for {1} must be found in the {2} file."},
    {W::ReferencedOnUpdate, "Referential Integrity Update Error", Ex, Ok, Ok,
     "This record is referenced from the file {1}.  Linking field(s) have been restricted "
     "from change and have been reset to original values."},
    {W::ReferencedOnDelete, "Referential Integrity Delete Error", Ex, Ok, Ok,
     "This record is referenced from the file {1}.  This record cannot be deleted while these "
     "references exist."},
    {W::RecordInsertError, "Record Insert Error", Ex, Ok, Ok,
     "An error was experienced during the update of record.  Error: {E}."},
    {W::UpdateOperationError, "Update Operation Error", Ex, Ok, Ok,
     "An error ({E}) was experienced when attempting to update a record from the file.  "
     "Probable Cause: {1}."},
    {W::RecordUpdateRetry, "Record Update Error", Ex, YesNoCancel, Button::Cancel,
     "An error was experienced changing this record.  Do you want to try to save again?"},
    {W::DeleteOperationError, "Delete Operation Error", Ex, Ok, Ok,
     "An error ({E}) was experienced when attempting to delete a record from the file {1}."},
    {W::RecordDeleteRetry, "Record Update Error", Ex, YesNoCancel, Button::Cancel,
     "An error was experienced deleting this record.  Do you want to try to save again?"},
    {W::InsertNotAllowed, "Invalid Request", Ex, Ok, Ok,
     "This procedure was called to insert a record, however inserts are not allowed for this "
     "procedure.  Press OK to return to the calling procedure"},
    {W::ChangeNotAllowed, "Invalid Request", Ex, Ok, Ok,
     "This procedure was called to change a record, however changes are not allowed for this "
     "procedure.  Press OK to return to the calling procedure"},
    {W::DeleteNotAllowed, "Invalid Request", Ex, Ok, Ok,
     "This procedure was called to delete a record, however deletions are not allowed for "
     "this procedure.  Press OK to return to the calling procedure"},
    {W::FileCreationNotAllowed, "File Creation Not Allowed", Ex, Ok, Ok,
     "The File {1}was not found, and creation of the file is not allowed.  Press OK to end "
     "this application.",
     "File Creation Error!"},
    {W::ConfirmCancel, "Update Cancelled", Qu, YesNo, Button::No,
     "Are you sure you want to cancel?"},
    {W::DuplicateKey, "Duplicate Key Error", Ex, Ok, Ok,
     "Adding this record creates a duplicate entry for the key:{1}"},
    {W::AutoIncrementError, "Auto Increment Error", Ex, RetryCancel, Button::Cancel,
     "Attempts to automatically number this record have failed.  Error: {E}."},
    {W::FileLoadError, "File Load Error", Ex, Ok, Ok, "{1} File Load Error.  Error: {E}."},
    {W::CancelLoading, "Cancel Request", Qu, OkCancel, Button::Cancel,
     "Are you certain you want to stop loading {1}?"},
    {W::FileHasNoText, "File Load Error", Ex, Ok, Ok,
     "{1} File Load Error.  The file you've requested contains no text."},
    {W::ViewedFileEnd, "End of File Error", Qu, YesNo, Button::Yes,
     "The end of the viewed file was encountered.  Do you want to start again from the "
     "beginning?"},
    {W::FileAccessError, "File Access Error", Ex, Ok, Ok,
     "File ({1}) could not be opened.  Error: {E}."},
    {W::ProcessError, "Process PUT Error", Ex, Ok, Ok,
     "An error was experienced when making changes to the {2} file.  Error: {E}"},
    {W::ConfirmDelete, "Confirm Delete", Qu, OkCancel, Button::Cancel,
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record."},
    {W::SaveChanges, "Update Cancelled", Qu, YesNoCancel, Button::No,
     "Do you want to save the changes to this record?"},
    {W::TransactionFraming, "Transaction Framing Error", Ex, Ok, Ok,
     "Error: ({E}) attempting to frame the {1l} transaction on {2}.  {1} transaction "
     "cancelled."},
    {W::RecordRetrieval, "Record Retrieval Error", Ex, Ok, Ok,
     "Error: ({E}) attempting to access a record from the {1} file.  Returning to previous "
     "window."},
    {W::ViewOpen, "View Open Error", Ex, Ok, Ok,
     "Error: ({E}) attempting to open the current VIEW. Filter and Range Limits ignored."},
}};

// Runs at compile time. The entry at index 0 must hold InvalidFile (1), the one at index 35
// ViewOpen (36). It also catches a table that is too short: std::array fills the missing places
// with zeros, and a warning of 0 matches no position.
constexpr bool inNumberOrder() {
    for (std::size_t i = 0; i < Catalogue.size(); ++i) {
        if (int(Catalogue[i].warning) != int(i) + 1) {
            return false;
        }
    }
    return true;
}
// composeWarning looks an entry up by number alone, so a swapped or missing row would show the
// wrong message. This stops the build instead.
static_assert(inNumberOrder(), "the catalogue's entries stand in the order of their numbers");

// Without a caption of its own it appears under "Update Operation Error". The text holds no
// pieces, so neither the error nor text 1 is shown.
constexpr Alternative ChangedByAnotherStation = {nullptr,
                                                 "This record was changed by another station."};
// Shares the Yes and No buttons of the ViewedFileEnd entry, with Yes as the default, so its
// question has to be one that those two answer.
constexpr Alternative BeginningOfFile = {
    "Beginning of File Error", "The beginning of the viewed file was encountered.  Do you want "
                               "to start again from the end of the file?"};
// Names the file by {2}, as the first form does, because text 1 is taken over by the form's name
// ("Delete") in composeWarning.
constexpr Alternative DeleteProcess = {
    "Process DELETE Error",
    "An error was experienced when deleting a record from the {2} file.  Error: {E}"};

// The second form of the entry when it applies. UpdateOperationError reports a change by
// another station for 89, and for 0 (the change was found without an error).
const Alternative* alternativeOf(Warning warning, const Variant& variant, int code) {
    // A null result means the first form, the one in the table. For UpdateOperationError the error
    // code decides and the variant is not looked at; for the other two the variant decides and the
    // code is not.
    switch (warning) {
    case Warning::UpdateOperationError:
        return code == 0 || code == int(core::ErrorCode::RecordChanged) ? &ChangedByAnotherStation
                                                                        : nullptr;
    case Warning::ViewedFileEnd:
        // Variants are equal only if they hold the same type and the same value, so both Down and
        // an empty variant lead to the entry's own text.
        return variant == Variant{SearchDirection::Up} ? &BeginningOfFile : nullptr;
    case Warning::ProcessError:
        // Transaction::Delete does not match here although its name is the same, since it is
        // another type within the variant.
        return variant == Variant{Process::Delete} ? &DeleteProcess : nullptr;
    default:
        // TransactionFraming ends up here too: its variant changes no wording as a whole, but
        // enters the one message through {1} and {1l}.
        return nullptr;
    }
}

// Puts the pieces into `pattern` in one pass, so that a text holding "{2}" stays as it is.
QString fill(const QString& pattern, const QString& description, const QString (&texts)[3]) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An opening brace with no closing one after it gives -1, as does any other character, and
        // is then copied as it stands.
        const qsizetype close = c == QLatin1Char('{') ? pattern.indexOf(QLatin1Char('}'), i) : -1;
        if (close < 0) {
            out += c;
            continue;
        }
        // The name between the braces: with "{1l}" starting at 5, close is 8 and mid(6, 2) yields
        // "1l". The view does not copy; it points into `pattern`, which outlives it.
        const QStringView piece = QStringView(pattern).mid(i + 1, close - i - 1);
        if (piece == QLatin1String("E")) {
            // Trimmed again here because a description cut at the limit can end in a blank.
            out += withoutTrailingBlanks(description);
        } else if (piece == QLatin1String("1l")) {
            out += texts[0].toLower();
        } else if (piece.size() == 1 && piece.at(0) >= QLatin1Char('1') &&
                   piece.at(0) <= QLatin1Char('3')) {
            // The digit becomes an index: '3' - '1' is 2, the third text. The range test above
            // keeps it within 0 to 2.
            out += texts[piece.at(0).unicode() - '1'];
        } else {
            // An unknown piece such as "{4}" is put out unchanged, braces included.
            out += pattern.mid(i, close - i + 1);
        }
        // Continues after the closing brace once the loop adds one; otherwise the name of the
        // piece would be copied behind its value.
        i = close;
    }
    return out;
}

} // namespace

// std::visit needs an overload for every type in Variant, so a type added there does not compile
// until it is given a name here.
QString variantName(const Variant& variant) {
    struct Name {
        // The empty name is what tells composeWarning to use the caller's text 1.
        QString operator()(std::monostate) const { return {}; }
        QString operator()(SearchDirection d) const {
            return d == SearchDirection::Down ? QStringLiteral("Down") : QStringLiteral("Up");
        }
        QString operator()(Process p) const {
            return p == Process::Put ? QStringLiteral("Put") : QStringLiteral("Delete");
        }
        QString operator()(Transaction t) const {
            return t == Transaction::Update ? QStringLiteral("Update") : QStringLiteral("Delete");
        }
    };
    return std::visit(Name{}, variant);
}

// Blanks are trimmed before the bracket is added, so that a padded text "Locked   " with code 7
// reads "Locked (7)".
QString errorDescription(const core::CurrentError& error) {
    if (error.code == int(core::ErrorCode::DriverError)) {
        // Whole: a server's message often runs past 150 characters, and a cut took its
        // SQLSTATE with it ("(0800)", or no code at all).
        return withoutTrailingBlanks(error.driverText) + QStringLiteral(" (") +
               withoutTrailingBlanks(error.driverCode) + QStringLiteral(")");
    }
    // A text that came with the error wins; the lookup by code only fills in when there is none.
    const QString text = error.text.isEmpty() ? core::errorTextFor(error.code) : error.text;
    const QString description = withoutTrailingBlanks(text) + QStringLiteral(" (") +
                                QString::number(error.code) + QStringLiteral(")");
    // The cut comes after the code is appended: a text of 140 characters with code 5 makes 144 and
    // stays whole.
    return description.left(DescriptionLimit);
}

WarningBox composeWarning(Warning warning, const Variant& variant, const WarningTexts& texts,
                          const core::CurrentError& error) {
    // `warning` must be one of the enumerators, 1 to 36, as the index is not checked here.
    // InvalidFile (1) reads index 0.
    const Entry& entry = Catalogue[std::size_t(int(warning) - 1)];
    // The form, where it names what text 1 would, stands for text 1.
    const QString name = variantName(variant);
    // With Transaction::Update the first piece is "Update" whatever text 1 holds, so the message
    // reads "frame the update transaction on ..." and then "Update transaction cancelled."
    const QString pieces[3] = {withoutTrailingBlanks(name.isEmpty() ? texts.text1 : name),
                               withoutTrailingBlanks(texts.text2),
                               withoutTrailingBlanks(texts.text3)};
    const Alternative* alternative = alternativeOf(warning, variant, error.code);

    WarningBox result;
    // The null test on the alternative must come first, as its caption is read next. A null
    // caption falls back to the entry's.
    const char* caption = alternative != nullptr && alternative->caption != nullptr
                              ? alternative->caption
                              : entry.caption;
    result.box.caption = QString::fromLatin1(caption);
    // The description is built for every warning, but shows only where the chosen text holds {E}.
    result.box.text =
        fill(QString::fromLatin1(alternative != nullptr ? alternative->text : entry.text),
             errorDescription(error), pieces);
    result.box.icon = entry.icon;
    result.box.buttons = entry.buttons;
    result.box.defaultButton = entry.defaultButton;
    if (entry.endMessage != nullptr) {
        result.endMessage = QString::fromLatin1(entry.endMessage);
        // Of the entries with an end message only InvalidKey offers a choice: Yes lets the
        // application go on, any other answer ends it. For the rest endsAfter is true whatever
        // button is pressed.
        result.endsOnNo = warning == Warning::InvalidKey;
    }
    return result;
}

} // namespace vocalert::warnings
