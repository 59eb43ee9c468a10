/*
 * Turns a warning number and up to four texts into a message box, shows it, and ends the
 * application where the warning calls for that. ShowWarning has composeWarning build the box: it
 * reads the current error, picks the catalogue entry, swaps in another wording for a few numbers
 * and fills the placeholders. Composing must come soon after the failed operation, before other
 * work replaces the current error. Only ShowWarning waits for the user and acts on the button.
 */
#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "store/warnings.h"

#include <array>

namespace vocalert::store {

namespace {

using runtime::BoxIcon;
using runtime::ButtonCancel;
using runtime::ButtonNo;
using runtime::ButtonOk;
using runtime::ButtonYes;

// In characters, counted over the whole description with its code in parentheses.
constexpr int DescriptionLimit = 150;

// A message is written with the pieces {E} (the error description), {1} {2} {3} (the
// texts) and {1l} (text 1 in lower case); everything else stands as it is.
struct Entry {
    // Lookup goes by position and not by this field, so the entries must stay in order without
    // gaps: warning n stands at index n - 1.
    int number;
    const char* caption;
    BoxIcon icon;
    int buttons;
    int defaultButton;
    const char* text;
    // Null for a warning after which the program goes on.
    const char* endMessage = nullptr; // ends the application after the box
};

constexpr auto Ex = BoxIcon::Exclamation;
constexpr auto Qu = BoxIcon::Question;
constexpr int Ok = ButtonOk;
constexpr int YesNo = runtime::ButtonsYesNo;
constexpr int YesNoCancel = runtime::ButtonsYesNoCancel;
constexpr int OkCancel = runtime::ButtonsOkCancel;
constexpr int RetryCancel = runtime::ButtonsRetryCancel;

// Warnings 15, 29 and 31 choose between two forms; the table holds the first form, the
// alternatives are chosen in composeWarning.
const std::array<Entry, 36> Catalogue = {{
    {1, "Invalid File", Ex, Ok, Ok,
     "Error: ({E}) accessing {1}.  Press OK to end this application.", "Invalid File!"},
    {2, "Invalid Key", Qu, YesNo, ButtonYes,
     "{1} key file is invalid.  Do you want to rebuild the key?", "Invalid Key!"},
    {3, "Key Rebuild Error", Ex, Ok, Ok,
     "Error: ({E}) repairing key for {1}.  Press OK to end this application.",
     "Error Rebuilding Key!"},
    {4, "File Creation Error", Ex, Ok, Ok,
     "Error: ({E}) creating {1}.  Press OK to end this application.", "File Creation Error!"},
    {5, "File Creation Error", Ex, Ok, Ok,
     "Error: ({E}) opening created file:{1}.  Press OK to end this application.",
     "File Creation Error!"},
    {6, "Procedure not defined", Ex, Ok, Ok, "The Procedure {1} has not been defined."},
    // No procedure raises 7; its caption and icon are ours.
    {7, "Record Read Error", Ex, Ok, 0,
     "Unable to read keyed record.  Error: {E}.  Insert Aborted"},
    {8, "Range Error", Ex, Ok, Ok, "The value of {1} must be lower than {2}."},
    {9, "Range Error", Ex, Ok, Ok, "The value of {1} must be higher than {2}."},
    {10, "Range Error", Ex, Ok, Ok, "The value of {1} must be between {2} and {3}."},
    {11, "Field Contents Error", Ex, Ok, Ok, "The value for {1} must be found in the {2} file."},
    {12, "Referential Integrity Update Error", Ex, Ok, Ok,
     "This record is referenced from the file {1}.  Linking field(s) have been restricted "
     "from change and have been reset to original values."},
    {13, "Referential Integrity Delete Error", Ex, Ok, Ok,
     "This record is referenced from the file {1}.  This record cannot be deleted while these "
     "references exist."},
    {14, "Record Insert Error", Ex, Ok, Ok,
     "An error was experienced during the update of record.  Error: {E}."},
    {15, "Update Operation Error", Ex, Ok, Ok,
     "An error ({E}) was experienced when attempting to update a record from the file.  "
     "Probable Cause: {1}."},
    {16, "Record Update Error", Ex, YesNoCancel, ButtonCancel,
     "An error was experienced changing this record.  Do you want to try to save again?"},
    {17, "Delete Operation Error", Ex, Ok, Ok,
     "An error ({E}) was experienced when attempting to delete a record from the file {1}."},
    {18, "Record Update Error", Ex, YesNoCancel, ButtonCancel,
     "An error was experienced deleting this record.  Do you want to try to save again?"},
    {19, "Invalid Request", Ex, Ok, Ok,
     "This procedure was called to insert a record, however inserts are not allowed for this "
     "procedure.  Press OK to return to the calling procedure"},
    {20, "Invalid Request", Ex, Ok, Ok,
     "This procedure was called to change a record, however changes are not allowed for this "
     "procedure.  Press OK to return to the calling procedure"},
    {21, "Invalid Request", Ex, Ok, Ok,
     "This procedure was called to delete a record, however deletions are not allowed for "
     "this procedure.  Press OK to return to the calling procedure"},
    {22, "File Creation Not Allowed", Ex, Ok, Ok,
     "The File {1}was not found, and creation of the file is not allowed.  Press OK to end "
     "this application.",
     "File Creation Error!"},
    {23, "Update Cancelled", Qu, YesNo, ButtonNo, "Are you sure you want to cancel?"},
    {24, "Duplicate Key Error", Ex, Ok, Ok,
     "Adding this record creates a duplicate entry for the key:{1}"},
    {25, "Auto Increment Error", Ex, RetryCancel, ButtonCancel,
     "Attempts to automatically number this record have failed.  Error: {E}."},
    {26, "File Load Error", Ex, Ok, Ok, "{1} File Load Error.  Error: {E}."},
    {27, "Cancel Request", Qu, OkCancel, ButtonCancel,
     "Are you certain you want to stop loading {1}?"},
    {28, "File Load Error", Ex, Ok, Ok,
     "{1} File Load Error.  The file you've requested contains no text."},
    {29, "End of File Error", Qu, YesNo, ButtonYes,
     "The end of the viewed file was encountered.  Do you want to start again from the "
     "beginning?"},
    {30, "File Access Error", Ex, Ok, Ok, "File ({1}) could not be opened.  Error: {E}."},
    {31, "Process PUT Error", Ex, Ok, Ok,
     "An error was experienced when making changes to the {2} file.  Error: {E}"},
    {32, "Confirm Delete", Qu, OkCancel, ButtonCancel,
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record."},
    {33, "Update Cancelled", Qu, YesNoCancel, ButtonNo,
     "Do you want to save the changes to this record?"},
    {34, "Transaction Framing Error", Ex, Ok, Ok,
     "Error: ({E}) attempting to frame the {1l} transaction on {2}.  {1} transaction "
     "cancelled."},
    {35, "Record Retrieval Error", Ex, Ok, Ok,
     "Error: ({E}) attempting to access a record from the {1} file.  Returning to previous "
     "window."},
    {36, "View Open Error", Ex, Ok, Ok,
     "Error: ({E}) attempting to open the current VIEW. Filter and Range Limits ignored."},
}};

// Removes blanks at the end only, as fixed-width fields are padded there; a text of nothing but
// blanks becomes empty.
QString withoutTrailingBlanks(QString text) {
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) == QLatin1Char(' ')) {
        --length;
    }
    text.truncate(length);
    return text;
}

// Puts the pieces into `pattern` in one pass, so that a text holding "{2}" stays as it is.
QString fill(const QString& pattern, const QString& description, const QString (&texts)[4]) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Stays -1 for an ordinary character and for a brace that is never closed; both are then
        // copied as they are.
        const qsizetype close = c == QLatin1Char('{') ? pattern.indexOf(QLatin1Char('}'), i) : -1;
        if (close < 0) {
            out += c;
            continue;
        }
        const QStringView piece = QStringView(pattern).mid(i + 1, close - i - 1);
        if (piece == QLatin1String("E")) {
            // Trimmed once more because the cut to DescriptionLimit can fall just after a blank.
            out += withoutTrailingBlanks(description);
        } else if (piece == QLatin1String("1l")) {
            // With text 1 "Insert", warning 34 reads "the insert transaction" here and "Insert
            // transaction cancelled" through {1}.
            out += texts[0].toLower();
        } else if (piece.size() == 1 && piece.at(0) >= QLatin1Char('1') &&
                   piece.at(0) <= QLatin1Char('4')) {
            // The digit becomes an index: '3' - '1' is 2, the third text.
            out += texts[piece.at(0).unicode() - '1'];
        } else {
            // An unknown piece is kept, braces included.
            out += pattern.mid(i, close - i + 1);
        }
        // Moves to the closing brace, which the loop's own step then passes. For {1l} at position
        // 10, close is 13 and reading goes on at 14.
        i = close;
    }
    return out;
}

} // namespace

// Gives the text followed by the code in parentheses. For a driver error both come from the
// driver, whose code is a string; otherwise they are the runtime's own text and number.
QString errorDescription() {
    const runtime::CurrentError& error = runtime::currentError();
    QString description;
    if (error.code == int(runtime::ErrorCode::DriverError)) {
        description = withoutTrailingBlanks(error.driverText) + QStringLiteral(" (") +
                      withoutTrailingBlanks(error.driverCode) + QStringLiteral(")");
    } else {
        description = withoutTrailingBlanks(error.text) + QStringLiteral(" (") +
                      QString::number(error.code) + QStringLiteral(")");
    }
    // The cut takes from the end, so a very long text pushes out the code and not its own
    // beginning.
    return description.left(DescriptionLimit);
}

std::optional<WarningBox> composeWarning(int number, const QString& text1, const QString& text2,
                                         const QString& text3, const QString& text4) {
    // The error is read first: it must be that of the operation that failed.
    const int code = runtime::errorCode();
    const QString description = errorDescription();
    // Checked before indexing: 0 and 37 both give no box, and ShowWarning then returns 0 without
    // showing anything.
    if (number < 1 || number > int(Catalogue.size())) {
        return std::nullopt;
    }
    const Entry& entry = Catalogue[std::size_t(number - 1)];
    // Trimmed before the comparisons below, so a padded "Down  " still equals "Down".
    const QString texts[4] = {withoutTrailingBlanks(text1), withoutTrailingBlanks(text2),
                              withoutTrailingBlanks(text3), withoutTrailingBlanks(text4)};

    QString caption = QString::fromLatin1(entry.caption);
    QString pattern = QString::fromLatin1(entry.text);
    switch (number) {
    case 15:
        // With no error set, or with RecordChanged, the record was altered elsewhere, so the
        // message drops both the error and the probable cause. Any other code keeps the
        // catalogue's wording.
        if (code == 0 || code == int(runtime::ErrorCode::RecordChanged)) {
            pattern = QStringLiteral("This record was changed by another station.");
        }
        break;
    case 29:
        // Text 1 is the direction of reading and is not printed. Anything but exactly "Down", even
        // an empty text, selects the beginning-of-file form; the buttons and icon stay those of
        // the entry.
        if (texts[0] != QLatin1String("Down")) {
            caption = QStringLiteral("Beginning of File Error");
            pattern = QStringLiteral("The beginning of the viewed file was encountered.  Do you "
                                     "want to start again from the end of the file?");
        }
        break;
    case 31:
        // Text 1 names the operation and only selects the wording; the file's name is text 2,
        // which both forms print.
        if (texts[0] != QLatin1String("Put")) {
            caption = QStringLiteral("Process DELETE Error");
            pattern = QStringLiteral(
                "An error was experienced when deleting a record from the {2} file.  Error: {E}");
        }
        break;
    default:
        break;
    }

    WarningBox result;
    // The pattern is filled only now, after the switch, so that a replaced wording gets its
    // placeholders filled too.
    result.box.text = fill(pattern, description, texts);
    result.box.caption = caption;
    result.box.icon = entry.icon;
    result.box.buttons = entry.buttons;
    result.box.defaultButton = entry.defaultButton;
    if (entry.endMessage != nullptr) {
        result.endMessage = QString::fromLatin1(entry.endMessage);
        // The invalid key warning asks a question, so its end message applies only when the answer
        // is not Yes. The other warnings with an end message offer just OK and end the program
        // regardless.
        result.endsOnNo = number == WarningInvalidKey;
    }
    return result;
}

// The texts are taken by value, so the coroutine owns its copies and does not depend on the
// caller's strings.
QCoro::Task<int> ShowWarning(int number, QString text1, QString text2, QString text3,
                             QString text4) {
    const std::optional<WarningBox> warning = composeWarning(number, text1, text2, text3, text4);
    if (!warning) {
        co_return 0;
    }
    // Suspends until the box is answered; the current error may have changed by then, but the
    // message was already composed.
    const int button = co_await runtime::messageBox(warning->box);
    // An empty end message never halts. For an invalid key, Yes skips the halt and goes back to
    // the caller, who can then rebuild; No halts.
    if (!warning->endMessage.isEmpty() && (!warning->endsOnNo || button != ButtonYes)) {
        runtime::halt(warning->endMessage);
    }
    co_return button;
}

} // namespace vocalert::store
