#pragma once
// LogoScreen: the splash window shown once at start-up, before the frame's event loop. It
// stays until the mouse pointer, having been over the picture, leaves it.

#include "core/thread.h"
#include "runtime/window_description.h"

#include <QCoro/QCoroTask>

namespace vocalert::shell {

// Field numbers of the splash window's controls.
enum class LogoScreenField : int {
    FieldSplashRegion = 1,
    FieldSplashImage = 2,
    FieldSplashVersion = 3,
    FieldSplashCopyright = 4,
};
using enum LogoScreenField;

// The description LOGOSCREEN$WINDOW.
runtime::WindowDescription logoScreenDescription();

QCoro::Task<> LogoScreen(core::Thread& thread);

} // namespace vocalert::shell
