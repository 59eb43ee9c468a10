#include "runtime/play_sign.h"

#include "core/clock.h"
#include "runtime/frame_status.h"
#include "runtime/tray_icon.h"
#include "runtime/window.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace vocalert::runtime {

namespace {

QString shown;
QPointer<QTimer> clearer;
QDateTime signMinute; // the minute the sign was shown in

Window* openFrame() {
    for (Window* window : openWindows()) {
        if (window->description().kind == WindowKind::Frame && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

void clearSign() {
    // Only the sign itself: what zone 1 shows below it for other reasons stays.
    const QString was = shown;
    shown.clear();
    if (was.isEmpty()) {
        return;
    }
    const QString zone = frameStatusText(1);
    const QString above = was + QLatin1Char('\n');
    setFrameStatusText(1, zone.startsWith(above) ? zone.mid(above.size())
                          : zone == was          ? QString() // what the frame rests on now
                                                 : zone);
}

// Looks again at the next minute boundary, and at least every second: a test clock that is
// moved on is seen at once, as the minute timers see it.
void armClearer() {
    const QTime now = core::clockNow().time();
    clearer->start(std::min(60000 - (now.second() * 1000 + now.msec()), 1000));
}

} // namespace

void showPlaySign(const QString& text) {
    Window* frame = openFrame();
    if (frame == nullptr) {
        return;
    }
    // Several reminders of one minute each keep their line.
    const bool sameMinute = !shown.isEmpty() && core::minuteOf(core::clockNow()) == signMinute;
    if (!sameMinute) {
        shown = text;
    } else if (!shown.split(QLatin1Char('\n')).contains(text)) {
        shown += QLatin1Char('\n') + text;
    }
    frame->setStatusText(1, shown);
    noteTrayPlay();
    if (QWidget* widget = frame->widget(); widget && !widget->isActiveWindow()) {
        QApplication::alert(widget);
    }
    signMinute = core::minuteOf(core::clockNow());
    if (!clearer) {
        clearer = new QTimer(QCoreApplication::instance());
        clearer->setSingleShot(true);
        QObject::connect(clearer, &QTimer::timeout, [] {
            if (core::minuteOf(core::clockNow()) != signMinute) {
                clearSign();
            } else {
                armClearer();
            }
        });
    }
    armClearer();
}

QString playSign() {
    return shown;
}

} // namespace vocalert::runtime
