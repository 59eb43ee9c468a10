#pragma once
// Search through the viewer's lines: from the selected line on, line by line in the chosen
// direction, for the next line whose first occurrence of the search text passes the
// options. Past the last (or before the first) line it asks warning 29 whether to go on from
// the other end; No ends the search and leaves the selection where it was.
//
// Matching, on a line as the list holds it padded with blanks to 255 characters:
//   - only the first occurrence of the text in the line is looked at; without MatchCase
//     both are compared in upper case, character by character;
//   - with WholeWordOnly that occurrence must have a blank (or the start of the line)
//     before it and a blank (or the end of the line, trailing blanks not counted) after it;
//     every other character, punctuation included, is part of a word. When the first
//     occurrence fails the test the line does not match, even if a later one would pass;
//   - an empty search text matches no line.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vocalert::viewer {

// The options of the Find window, kept by one viewer for its whole life.
struct SearchSettings {
    QString searchText;       // up to 20 characters; emptied each time the Find window opens
    quint8 wholeWordOnly = 0; // 1: "Match Whole Word Only" ticked
    quint8 matchCase = 0;     // 1: "Match Case" ticked
    QString searchDirection = QStringLiteral("Down"); // "Down" or "Up"
};

// What the search needs of the viewer's list box. Rows are numbered from 1; 0 is none.
class SearchableList {
public:
    virtual ~SearchableList() = default;
    virtual int selectedRow() const = 0;
    // Selects the row and scrolls it into view.
    virtual void selectRow(int row) = 0;
};

// Whether `line` matches with these settings.
bool lineMatches(const QString& line, const SearchSettings& settings);

// Searches `lines` (row n shows lines[n - 1]) from the selected row of `list`; selects the
// line found. Shows the wait cursor while it steps through the lines.
QCoro::Task<> Search(const QStringList& lines, SearchableList& list, SearchSettings settings);

} // namespace vocalert::viewer
