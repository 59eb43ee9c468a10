#include "runtime/close_down_windows.h"

#include "core/thread.h"
#include "runtime/file_dialog.h"
#include "runtime/message_box.h"
#include "runtime/window.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace vocalert::runtime {

namespace {

// Every window is told of the close-down once, whichever call of closeDownAll reaches it.
std::vector<QPointer<Window>>& toldWindows() {
    static std::vector<QPointer<Window>> told;
    return told;
}

void tellNewWindows() {
    auto& told = toldWindows();
    // A destroyed window leaves a null QPointer behind; dropping these keeps the list from growing
    // over repeated calls.
    std::erase_if(told, [](const QPointer<Window>& w) { return w.isNull(); });
    for (Window* window : openWindows()) {
        const bool already = std::any_of(
            told.begin(), told.end(), [window](const QPointer<Window>& w) { return w == window; });
        if (!already && window->description().kind != WindowKind::Frame) {
            window->post(EventKind::CloseDown);
            told.emplace_back(window);
        }
    }
}

bool toldButNotTaken(const core::Thread& thread) {
    for (const QPointer<Window>& told : toldWindows()) {
        if (told && &told->thread() == &thread && !told->isClosed() &&
            told->event().kind != EventKind::CloseDown) {
            return true;
        }
    }
    return false;
}

} // namespace

void takePartInCloseDowns() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    core::setCloseDownHooks({.dismissBoxes =
                                 [] {
                                     dismissMessageBoxes();
                                     dismissFileDialogs();
                                 },
                             .tellWindows = tellNewWindows,
                             .toldButNotTaken = toldButNotTaken});
}

} // namespace vocalert::runtime
