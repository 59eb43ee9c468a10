#include "shell/about_vocalert.h"

#include "shell/procedure.h"

namespace vocalert::shell {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::EventKind;
using runtime::FontDescription;
using runtime::Rect;

namespace {

const QColor Navy(0, 0, 128);

// Any display face of size 10 will do for the first lines; this calligraphic one comes with
// the standard PostScript fonts, and a system without it shows the window's own face.
FontDescription decorative() {
    return FontDescription{.family = QStringLiteral("Z003"), .pointSize = 10};
}

ControlDescription text(int field, const char* label, const QString& content, Rect at,
                        FontDescription font) {
    ControlDescription c;
    c.field = field;
    c.label = QString::fromLatin1(label);
    c.kind = ControlKind::Text;
    c.text = content;
    c.at = at;
    c.font = std::move(font);
    return c;
}

} // namespace

runtime::WindowDescription aboutVocalertDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("ABOUTVOCALERT$WINDOW");
    d.title = QStringLiteral("About Vocalert");
    d.kind = runtime::WindowKind::Dialog;
    d.at = Rect{-1, -1, 192, 152};
    // Main waits in this call; the frame takes no input meanwhile, so nothing chosen on it
    // piles up to run after About closes.
    d.modal = true;
    d.statusMessage = maker::Name;

    const FontDescription arial10{.family = QStringLiteral("Arial"), .pointSize = 10};
    const FontDescription navyItalic{
        .family = QStringLiteral("Arial"), .pointSize = 9, .italic = true, .color = Navy};

    ControlDescription picture;
    picture.field = FieldAboutPicture;
    picture.label = QStringLiteral("?IMAGE2");
    picture.kind = ControlKind::Image;
    picture.icon = QStringLiteral("ABOUT.PNG");
    picture.at = Rect{72, 25, 48, 45};

    ControlDescription close;
    close.field = FieldAboutClose;
    close.label = QStringLiteral("?CLOSE");
    close.kind = ControlKind::Button;
    close.text = QStringLiteral("Close");
    close.at = Rect{160, 126, 32, 26};

    d.controls = {
        text(FieldAboutDesigned, "?STRING1", QStringLiteral("Designed and Created"),
             Rect{63, 5, -1, -1}, decorative()),
        text(FieldAboutBy, "?STRING2", QStringLiteral("by"), Rect{92, 15, -1, -1}, decorative()),
        picture,
        text(FieldAboutAddress1, "?STRING4", maker::AddressLine1, Rect{76, 75, 41, 10},
             decorative()),
        text(FieldAboutAddress2, "?STRING5", maker::AddressLine2, Rect{62, 87, -1, -1},
             decorative()),
        text(FieldAboutTelephone, "?STRING8", maker::Telephone, Rect{76, 101, -1, -1}, arial10),
        text(FieldAboutVersion, "?STRING6", maker::VersionLine, Rect{23, 117, -1, -1}, navyItalic),
        text(FieldAboutRights, "?STRING7", maker::RightsLine, Rect{46, 133, -1, -1}, navyItalic),
        close,
    };
    return d;
}

QCoro::Task<> AboutVocalert(runtime::Thread& thread) {
    WindowProcedure proc(thread, QStringLiteral("AboutVocalert"));
    runtime::Window& window = proc.open(aboutVocalertDescription());
    proc.takeRequest();
    proc.restorePosition();

    while (auto event = co_await window.accept()) {
        if (proc.handleCommon(*event)) {
            continue;
        }
        if (event->kind == EventKind::Accepted && event->field == FieldAboutClose) {
            proc.pendingResponse = runtime::Response::Cancelled;
            window.post(EventKind::CloseWindow);
        }
    }
    proc.end();
}

} // namespace vocalert::shell
