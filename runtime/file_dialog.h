#pragma once
// A file chosen in an awaited dialog: the calling procedure waits for the choice while every
// other window goes on working, as for a message box. Tests choose through a responder
// instead of the screen.

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace vocalert::runtime {

class Window;

struct FileDialogRequest {
    QString caption;
    QString filter;        // "iCalendar files (*.ics)"
    bool save = false;     // a file to write (asks before replacing one), else to read
    QString suggestedName; // the name offered in the current directory
    QString defaultSuffix; // added to a name typed without one ("ics")
};

// The chosen file's full path; empty when the user cancelled.
QCoro::Task<QString> chooseFile(FileDialogRequest request, Window* parent = nullptr);

using FileDialogResponder = std::function<QCoro::Task<QString>(FileDialogRequest)>;
// Empty: real dialogs are shown.
void setFileDialogResponder(FileDialogResponder installed);

// Cancels every real dialog that is waiting: used when the application closes down, as for
// the message boxes, so that no procedure stays waiting for a choice nobody is left to make.
void dismissFileDialogs();

} // namespace vocalert::runtime
