#include "runtime/frame_status.h"

#include "runtime/window.h"

namespace vocalert::runtime {

namespace {

Window* openFrame() {
    for (Window* window : openWindows()) {
        if (window->description().kind == WindowKind::Frame && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

void setFrameStatusText(int zone, const QString& text) {
    if (Window* frame = openFrame()) {
        frame->setStatusText(zone, text);
    }
}

void showFrameStatusMessage(const QString& message) {
    if (Window* frame = openFrame()) {
        frame->setStatusText(1, message.isEmpty() ? frame->description().statusMessage : message);
    }
}

QString frameStatusText(int zone) {
    Window* frame = openFrame();
    return frame ? frame->statusText(zone) : QString();
}

} // namespace vocalert::runtime
