#include "runtime/frame_status.h"

#include "runtime/input_announcement.h"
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

struct StandingMessage {
    const void* owner = nullptr;
    QString text;
};

StandingMessage& standing() {
    static StandingMessage message;
    return message;
}

} // namespace

void showInputMessage(const void* owner, const QString& message) {
    standing() = {owner, message};
    setFrameStatusText(1, message);
    if (Window* frame = openFrame()) {
        announceInputMessage(frame->widget(), message); // a screen reader speaks it too
    }
}

void clearInputMessage(const void* owner) {
    if (owner == nullptr || standing().owner != owner) {
        return;
    }
    standing() = {};
    showFrameStatusMessage(QString()); // back to what zone 1 rests on
    if (Window* frame = openFrame()) {
        announceInputMessage(frame->widget(), QString());
    }
}

QString inputMessage() {
    return standing().text;
}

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
