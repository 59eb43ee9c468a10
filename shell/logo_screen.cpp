#include "shell/logo_screen.h"

#include "shell/about_vocalert.h"
#include "shell/procedure.h"

namespace vocalert::shell {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::EventKind;
using runtime::FontDescription;
using runtime::Rect;

runtime::WindowDescription logoScreenDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("LOGOSCREEN$WINDOW");
    d.title = QStringLiteral("Welcome and Thank You for Using Vocalert");
    d.kind = runtime::WindowKind::Dialog;
    d.at = Rect{-1, -1, 271, 216};

    ControlDescription region;
    region.field = FieldSplashRegion;
    region.label = QStringLiteral("?SPLASHREGION");
    region.kind = ControlKind::Region;
    region.at = Rect{6, 5, 259, 200};

    ControlDescription image;
    image.field = FieldSplashImage;
    image.label = QStringLiteral("?IMAGE1");
    image.kind = ControlKind::Image;
    image.icon = QStringLiteral("SPLASH.GIF");
    image.at = Rect{14, 12, 243, 163};

    ControlDescription version;
    version.field = FieldSplashVersion;
    version.label = QStringLiteral("?STRING2");
    version.kind = ControlKind::Text;
    version.text = QStringLiteral("Versoin 1.0");
    version.transparent = true;
    version.font = FontDescription{
        .family = QStringLiteral("Arial"), .pointSize = 8, .color = QColor(Qt::white)};
    version.at = Rect{208, 158, -1, -1};

    ControlDescription copyright;
    copyright.field = FieldSplashCopyright;
    copyright.label = QStringLiteral("?STRING1");
    copyright.kind = ControlKind::Text;
    copyright.text = maker::SplashLine;
    copyright.font = FontDescription{
        .family = QStringLiteral("MS Sans Serif"), .pointSize = 9, .color = QColor(0, 0, 128)};
    copyright.at = Rect{34, 185, -1, -1};

    d.controls = {region, image, version, copyright};
    return d;
}

QCoro::Task<> LogoScreen(runtime::Thread& thread) {
    WindowProcedure proc(thread, QStringLiteral("LogoScreen"));
    runtime::Window& window = proc.open(logoScreenDescription());
    proc.takeRequest();
    proc.restorePosition();

    while (auto event = co_await window.accept()) {
        if (proc.handleCommon(*event)) {
            continue;
        }
        // The region reports a leave only after an entry, so the splash stays until the
        // pointer has been over the picture and moved off it.
        if (event->kind == EventKind::MouseOut && event->field == FieldSplashRegion) {
            window.post(EventKind::CloseWindow);
        }
    }
    proc.end();
}

} // namespace vocalert::shell
