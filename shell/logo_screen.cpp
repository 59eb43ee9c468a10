#include "shell/logo_screen.h"

#include "shell/about_vocalert.h"
#include "shell/procedure.h"

namespace vocalert::shell {

using runtime::ControlKind;
using runtime::EventKind;

runtime::WindowDescription logoScreenDescription() {
    return {
        .label = QStringLiteral("LOGOSCREEN$WINDOW"),
        .title = QStringLiteral("Welcome and Thank You for Using Vocalert"),
        .kind = runtime::WindowKind::Dialog,
        .at = {-1, -1, 271, 216},
        // Five seconds, after which the splash goes by itself.
        .timer = runtime::intervalTimer(500),
        // A key or a click passes it too: without a pointing device it could not be passed.
        .reportsAnyKey = true,
        .controls =
            {
                {.field = FieldSplashRegion,
                 .label = QStringLiteral("?SPLASHREGION"),
                 .kind = ControlKind::Region,
                 .at = {6, 5, 259, 200}},
                {.field = FieldSplashImage,
                 .label = QStringLiteral("?IMAGE1"),
                 .kind = ControlKind::Image,
                 .at = {14, 12, 243, 163},
                 .icon = QStringLiteral("SPLASH.GIF")},
                {.field = FieldSplashVersion,
                 .label = QStringLiteral("?STRING2"),
                 .kind = ControlKind::Text,
                 .text = QStringLiteral("Version 1.0"),
                 .at = {208, 158, -1, -1},
                 .font = {.family = QStringLiteral("Arial"),
                          .pointSize = 8,
                          .color = QColor(Qt::white)},
                 .transparent = true},
                {.field = FieldSplashCopyright,
                 .label = QStringLiteral("?STRING1"),
                 .kind = ControlKind::Text,
                 .text = maker::SplashLine,
                 .at = {34, 185, -1, -1},
                 .font = {.family = QStringLiteral("MS Sans Serif"),
                          .pointSize = 9,
                          .color = QColor(0, 0, 128)}},
            },
    };
}

QCoro::Task<> LogoScreen(core::Thread& thread) {
    WindowProcedure proc(thread, QStringLiteral("LogoScreen"));
    runtime::Window& window = proc.open(logoScreenDescription());
    proc.takeRequest();
    proc.restorePosition();

    while (auto event = co_await window.accept()) {
        if (proc.handleCommon(*event)) {
            continue;
        }
        // The region reports a leave only after an entry: the pointer has been over the
        // picture and moved off it. A key, a click or five seconds close it as well.
        const bool pointerLeft =
            event->kind == EventKind::MouseOut && event->field == FieldSplashRegion;
        const bool keyOrClick = event->kind == EventKind::AlertKey && event->field == 0;
        if (pointerLeft || keyOrClick || event->kind == EventKind::Timer) {
            window.post(EventKind::CloseWindow);
        }
    }
    proc.end();
}

} // namespace vocalert::shell
