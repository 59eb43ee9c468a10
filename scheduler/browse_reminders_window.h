#pragma once
// The window of BrowseReminders, BROWSEREMINDERS$QUICKWINDOW, and its field numbers.

#include "runtime/window_description.h"

#include <QString>

namespace vocalert::scheduler {

enum class BrowseField : int {
    FieldBrowseList = 1, // ?BROWSE:1
    FieldInsert = 2,     // ?INSERT
    FieldChange = 3,     // ?CHANGE:2, the window's default button
    FieldDelete = 4,     // ?DELETE:2
    FieldCurrentTab = 5, // ?CURRENTTAB
    FieldClose = 6,      // ?CLOSE
    FieldHelp = 7,       // ?HELP
};
using enum BrowseField;

// The procedure's name, also its section of VOXNOTE.INI.
inline const QString BrowseRemindersName = QStringLiteral("BrowseReminders");

// Five columns: Reminder (REM:WORD), Date, Time, Repeat (REM:REPEATNUM) and WaveFile,
// each with its heading, a separator after it, resizable by the user, and its picture.
inline const QString BrowseListFormat =
    QStringLiteral("125L|M~Reminder~@s30@40L|M~Date~@d1@36L|M~Time~@t3@27L|M~Repeat~@n3@"
                   "60L|M~WaveFile~@s50@");

// The popup menu of the list, with a page of reminders and with an empty page.
inline const QString BrowseMenu = QStringLiteral("&Insert|&Change|&Delete");
inline const QString BrowseMenuEmpty = QStringLiteral("&Insert|~&Change|~&Delete");

runtime::WindowDescription browseRemindersDescription();

} // namespace vocalert::scheduler
