#pragma once
// What the list window's figures share: filling REMINDER, starting and closing the list
// window inside the frame as its menu does, and counting the paints of its rows.

#include "runtime/window.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace vocalert::bench {

double median(std::vector<double> values);

// Texts "A0000001".. with the letter moving through A to Z over the file, so that a
// typed "M" lands in its middle.
QString wordFor(int i, int count);

// Fills REMINDER in the current folder with `count` reminders, in one transaction.
bool fill(int count);

// The open list window, or nullptr.
runtime::Window* listWindow();

// How long the figures wait for a window to show what they time before they give up: a
// list of a million reminders on a busy machine.
inline constexpr int LongWaitMs = 120000;
using testing::spinUntil;

// Counts the paints of a widget (the list's rows) made once `shown` holds, to stop the clock
// when what is to be measured has been painted.
class PaintCount : public QObject {
public:
    PaintCount(QWidget* widget, std::function<bool()> shown);
    ~PaintCount() override;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    std::function<bool()> shown_;
};

// The widget that paints the list's rows.
QWidget* rowsWidget(runtime::Window* window);

// Starts a list window as the frame's menu does; returns it once its first page is
// painted, or nullptr (having closed a window that opened but never painted rows). `spin`
// replaces the plain event-loop pass while it waits.
runtime::Window* openList(const std::function<void()>& spin = {});

bool closeList(runtime::Window* window);

} // namespace vocalert::bench
