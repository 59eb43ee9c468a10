#include "bench/list_window.h"

#include "core/clock.h"
#include "core/error_state.h"
#include "core/thread.h"
#include "scheduler/browse_reminders.h"
#include "scheduler/browse_reminders_window.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTreeView>

#include <algorithm>

namespace vocalert::bench {

// Works on its own copy, so the caller's order stays. An even count gives the upper of the two
// middle values (1, 2, 3, 4 gives 3), and no values give -1.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

QString wordFor(int i, int count) {
    // Dividing by count + 1 keeps the last reminder at Z: for i = count = 100000 the quotient is
    // 25. With i = 50000 it is 12, which makes "M0050000". The product is taken in long long so
    // that a large i cannot overflow int.
    const QChar letter(static_cast<char16_t>('A' + (static_cast<long long>(i) * 26) / (count + 1)));
    return letter + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
}

bool fill(int count) {
    core::Thread thread(1, core::DefaultThreadStack);
    shell::ReminderFileUse use = testing::finishWith(shell::ReminderFileUse::acquire(thread));
    store::ReminderFile file(thread);
    if (!use.held() || !file.tryBeginTransaction().ok()) {
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        file.clear();
        store::ReminderRecord& r = file.record();
        r.wordId = static_cast<std::uint32_t>(i);
        store::setWordText(r, wordFor(i, count));
        store::setWaveFileText(
            r, QStringLiteral("REM%1.WAV").arg(i % 100000, 5, 10, QLatin1Char('0')));
        r.repeatNum = 1;
        r.mirroredRepeatNum = 1;
        r.date = core::today() + 1 + i / 50; // all in the future: nothing is missed
        r.mirroredDate = r.date;
        r.time = 1 + (i % 50) * 6000;
        r.mirroredTime = r.time;
        r.deleteReminder[0] = '0';
        testing::finish(file.add());
        if (core::errorCode() != 0) {
            file.rollback();
            return false;
        }
    }
    testing::finish(file.commit());
    return core::errorCode() == 0;
}

runtime::Window* listWindow() {
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().label == QStringLiteral("BROWSEREMINDERS$QUICKWINDOW")) {
            return window;
        }
    }
    return nullptr;
}

PaintCount::PaintCount(QWidget* widget, std::function<bool()> shown)
    : widget_(widget), shown_(std::move(shown)) {
    widget_->installEventFilter(this);
}

PaintCount::~PaintCount() {
    // The widget may be destroyed before the counter; the QPointer is then null.
    if (widget_) {
        widget_->removeEventFilter(this);
    }
}

bool PaintCount::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the widget handles it, so the count rises just ahead of the
    // painting. A wait that reads it between event loop passes finds the painting done. Returning
    // false lets the event go on to the widget.
    if (watched == widget_ && event->type() == QEvent::Paint && shown_()) {
        ++paints;
    }
    return false;
}

QWidget* rowsWidget(runtime::Window* window) {
    QWidget* list = window->list(scheduler::FieldBrowseList)->widget();
    auto* view = list->findChild<QTreeView*>();
    // A QTreeView paints its rows on its viewport, so a filter on the view itself would not count
    // them.
    return view ? view->viewport() : list;
}

namespace {

// Watches every paint in the application for the first one of the list window's rows with
// rows in them. Installed before the window is started: one pass of the event loop may
// make, lay out and paint the window before the figure gets to look for it, so a filter
// put on the rows once the window is found could miss the only paint there is.
class FirstListPaint : public QObject {
public:
    FirstListPaint() { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstListPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    FirstListPaint(const FirstListPaint&) = delete;
    FirstListPaint& operator=(const FirstListPaint&) = delete;
    runtime::Window* window = nullptr; // the list window, once one of its rows' paints came

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (window || event->type() != QEvent::Paint) {
            return false;
        }
        runtime::Window* list = listWindow();
        if (list && watched == rowsWidget(list) &&
            list->list(scheduler::FieldBrowseList)->rowCount() > 0) {
            window = list;
        }
        return false;
    }
};

} // namespace

runtime::Window* openList(const std::function<void()>& spin) {
    FirstListPaint painted;
    core::startThread([](core::Thread& t) { return scheduler::BrowseReminders(t, {}); });
    const auto shownYet = [&painted] { return painted.window != nullptr; };
    bool shown = false;
    if (spin) {
        QElapsedTimer clock;
        clock.start();
        while (!(shown = shownYet()) && clock.elapsed() < LongWaitMs) {
            spin();
        }
    } else {
        shown = spinUntil(shownYet, LongWaitMs);
    }
    if (!shown) {
        // Closed, so that the figures after this one find the file free.
        if (runtime::Window* window = listWindow()) {
            closeList(window);
        }
        return nullptr;
    }
    return painted.window;
}

bool closeList(runtime::Window* window) {
    window->post(runtime::EventKind::CloseWindow);
    return spinUntil([] { return core::runningThreads() == 0; }, LongWaitMs);
}

} // namespace vocalert::bench
