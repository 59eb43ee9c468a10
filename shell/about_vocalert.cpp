/*
 * Builds the About window as plain data and runs its event loop as a coroutine on the caller's
 * thread. The description ties the maker's texts, a picture and a Close button to field numbers.
 * AboutVocalert opens a window from it, offers each event to the shared WindowProcedure first and
 * itself acts on the Close button alone. Closing is a posted event, so the loop runs on until the
 * window yields no more events.
 */
#include "shell/about_vocalert.h"

#include "shell/procedure.h"

namespace vocalert::shell {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::EventKind;
using runtime::FontDescription;
using runtime::Rect;

namespace {

// Has to stay above NavyItalic, which reads it: constants at namespace scope are initialised in
// the order they are defined in.
const QColor Navy(0, 0, 128);

// Any display face of size 10 will do for the first lines; this calligraphic one comes with
// the standard PostScript fonts, and a system without it shows the window's own face.
const FontDescription Decorative{.family = QStringLiteral("Z003"), .pointSize = 10};
const FontDescription Arial10{.family = QStringLiteral("Arial"), .pointSize = 10};
const FontDescription NavyItalic{
    .family = QStringLiteral("Arial"), .pointSize = 9, .italic = true, .color = Navy};

// Takes the strings and the font by value and moves them on, so the shared font constants above
// are copied and stay usable for the next control.
ControlDescription text(runtime::FieldId field, QString label, QString content, Rect at,
                        FontDescription font) {
    return {.field = field,
            .label = std::move(label),
            .kind = ControlKind::Text,
            .text = std::move(content),
            .at = at,
            .font = std::move(font)};
}

} // namespace

runtime::WindowDescription aboutVocalertDescription() {
    // Places are left, top, width and height. The picture is centred (72 + 48 / 2 = 96, half of
    // 192), and Close fills the bottom right corner (160 + 32 = 192, 126 + 26 = 152): changing the
    // window's size means moving both.
    return {
        .label = QStringLiteral("ABOUTVOCALERT$WINDOW"),
        .title = QStringLiteral("About Vocalert"),
        .kind = runtime::WindowKind::Dialog,
        .at = {-1, -1, 192, 152},
        .statusMessage = maker::Name,
        // Main waits in this call; the frame takes no input meanwhile, so nothing chosen on
        // it piles up to run after About closes.
        .modal = true,
        .controls =
            {
                text(FieldAboutDesigned, QStringLiteral("?STRING1"),
                     QStringLiteral("Designed and Created"), {63, 5, -1, -1}, Decorative),
                text(FieldAboutBy, QStringLiteral("?STRING2"), QStringLiteral("by"),
                     {92, 15, -1, -1}, Decorative),
                {.field = FieldAboutPicture,
                 .label = QStringLiteral("?IMAGE2"),
                 .kind = ControlKind::Image,
                 .at = {72, 25, 48, 45},
                 .icon = QStringLiteral("ABOUT.PNG")},
                text(FieldAboutAddress1, QStringLiteral("?STRING4"), maker::AddressLine1,
                     {76, 75, 41, 10}, Decorative),
                text(FieldAboutAddress2, QStringLiteral("?STRING5"), maker::AddressLine2,
                     {62, 87, -1, -1}, Decorative),
                text(FieldAboutTelephone, QStringLiteral("?STRING8"), maker::Telephone,
                     {76, 101, -1, -1}, Arial10),
                text(FieldAboutVersion, QStringLiteral("?STRING6"), maker::VersionLine,
                     {23, 117, -1, -1}, NavyItalic),
                text(FieldAboutRights, QStringLiteral("?STRING7"), maker::RightsLine,
                     {46, 133, -1, -1}, NavyItalic),
                {.field = FieldAboutClose,
                 .label = QStringLiteral("?CLOSE"),
                 .kind = ControlKind::Button,
                 .text = QStringLiteral("Close"),
                 .at = {160, 126, 32, 26}},
            },
    };
}

// The thread is kept by reference across each wait, so it has to outlive the coroutine.
QCoro::Task<> AboutVocalert(core::Thread& thread) {
    WindowProcedure proc(thread, QStringLiteral("AboutVocalert"));
    runtime::Window& window = proc.open(aboutVocalertDescription());
    proc.takeRequest();
    proc.restorePosition();

    while (auto event = co_await window.accept()) {
        if (proc.handleCommon(*event)) {
            continue;
        }
        // Both parts are needed: the kind says that a control was accepted, the field says which
        // one.
        if (event->kind == EventKind::Accepted && event->field == FieldAboutClose) {
            // Set before the close is posted, so that the response is in place when the close is
            // acted on.
            proc.pendingResponse = core::Response::Cancelled;
            window.post(EventKind::CloseWindow);
        }
    }
    proc.end();
}

} // namespace vocalert::shell
