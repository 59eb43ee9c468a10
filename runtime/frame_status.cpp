#include "runtime/frame_status.h"

#include "runtime/window.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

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
        // Handled as the frame handles a status tip of its own: an empty one brings back the
        // message it rests on.
        QStatusTipEvent tip(message);
        QCoreApplication::sendEvent(frame->widget(), &tip);
    }
}

QString frameStatusText(int zone) {
    Window* frame = openFrame();
    return frame ? frame->statusText(zone) : QString();
}

} // namespace vocalert::runtime
