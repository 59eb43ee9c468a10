#pragma once
// Whether the program can open a window system at all, found out before the application
// object is made: Qt aborts when the display it is told to use is not there.

#include <QString>

namespace vocalert::app {

// Empty when the platform Qt will start (QT_QPA_PLATFORM, or the desktop's default) can
// open its window system or needs none; otherwise why not, as one line for the user.
QString windowSystemProblem();

} // namespace vocalert::app
