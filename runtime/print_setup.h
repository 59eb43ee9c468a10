#pragma once
// File > Print Setup: the system's printer dialogue used to choose the printer (a printer,
// or a PDF file) and its page settings for the program's current printer. It prints
// nothing: OK keeps the choice for the next Print, Cancel leaves the printer as it was.

class QWidget;

namespace vocalert::runtime {

// Opens the dialogue (object name "printSetup") over `parent` and returns at once; the
// dialogue deletes itself when it closes.
void openPrintSetup(QWidget* parent);

} // namespace vocalert::runtime
