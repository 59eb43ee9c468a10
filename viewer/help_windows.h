#pragma once
// The windows and the report of the help viewer, written as data: the view window, the
// progress window that shows the reading of the help file, the Find window and the print
// report of the help text.

#include "runtime/report_printer.h"
#include "runtime/window_description.h"

namespace vocalert::viewer {

// The width of the help text's lines, in characters: readme.txt keeps to it.
inline constexpr int HelpLineColumns = 72;

// VOCALERTHELP$VIEWWINDOW, a document window of the frame, first as wide as a line of the
// help text needs.
enum class ViewWindowField : int {
    FieldAsciiBox = 1,
    FieldAsciiPrint = 2,
    FieldAsciiSearch = 3,
    FieldAsciiRepeat = 4,
    FieldClose = 5,
};
using enum ViewWindowField;
runtime::WindowDescription viewWindowDescription();

// VOCALERTHELP$PROGRESSWINDOW, a dialog whose timer drives the reading.
enum class ProgressWindowField : int {
    FieldProgressThermometer = 1,
    FieldProgressUserString = 2,
    FieldProgressPctText = 3,
    FieldProgressCancel = 4,
};
using enum ProgressWindowField;
runtime::WindowDescription progressWindowDescription();

// VOCALERTHELP$ASC1:SEARCHWINDOW, the Find window.
enum class SearchWindowField : int {
    FieldTextPrompt = 1,
    FieldSearchString = 2,
    FieldWholeWord = 3,
    FieldMatchCase = 4,
    FieldDirection = 5,
    FieldSearch = 6,
    FieldCancelSearch = 7,
};
using enum SearchWindowField;
runtime::WindowDescription searchWindowDescription();

// VOCALERTHELP$ASC1:REPORT: one detail band per line of the help text.
runtime::ReportDescription helpReportDescription();

} // namespace vocalert::viewer
