#pragma once
// Popup menus that are awaited, like message boxes: the calling procedure waits for the
// choice while every other window goes on working. Tests choose through a responder.

#include <QCoro/QCoroTask>
#include <QPoint>
#include <QString>

#include <functional>

namespace vocalert::runtime {

class Window;

// Shows the menu `menuText` at `at` (pixels in the window's client area) and returns the
// number of the item chosen (from 1), or 0 when the menu was closed without a choice.
// Items are separated by "|"; "&" marks an accelerator, and an item that begins with "~"
// is shown greyed and cannot be chosen: "&Insert|~&Change|~&Delete".
QCoro::Task<int> popupMenu(Window& window, QString menuText, QPoint at);

// A responder chooses in place of the user: it gets the menu text and returns the item
// (a greyed item's number is taken as 0). Empty: real menus are shown.
using PopupMenuResponder = std::function<QCoro::Task<int>(QString menuText)>;
void setPopupMenuResponder(PopupMenuResponder responder);

} // namespace vocalert::runtime
