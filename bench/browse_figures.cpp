// The reminder list window itself, offscreen, inside the application frame: opening it on
// 100,000 reminders until its first page is painted (the file opened once before in this
// run, as it is after the first list window), and one Page Down key through the real
// window at 1,000,000 reminders until the new page is painted.
#include "bench/figures.h"
#include "bench/finish_task.h"

#include "runtime/control.h"
#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "runtime/thread.h"
#include "runtime/window.h"
#include "scheduler/browse_reminders.h"
#include "scheduler/browse_reminders_window.h"
#include "shell/main_frame.h"
#include "store/reminder_file.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace vocalert::bench {
namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Texts "A0000001".. with the letter moving through A to Z over the file, so that a
// typed "M" lands in its middle.
QString wordFor(int i, int count) {
    const QChar letter(static_cast<char16_t>('A' + (static_cast<long long>(i) * 26) / (count + 1)));
    return letter + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
}

bool fill(int count) {
    runtime::Thread thread(1, runtime::DefaultThreadStack);
    store::ReminderFileUse use = finishWith(store::ReminderFileUse::acquire());
    store::ReminderFile file(thread);
    if (!use.held() || !file.tryBeginTransaction()) {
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
        r.date = 80000 + i / 50;
        r.mirroredDate = r.date;
        r.time = 1 + (i % 50) * 6000;
        r.mirroredTime = r.time;
        r.deleteReminder[0] = '0';
        finish(file.add());
        if (runtime::errorCode() != 0) {
            file.rollback();
            return false;
        }
    }
    finish(file.commit());
    return runtime::errorCode() == 0;
}

runtime::Window* listWindow() {
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().label == QStringLiteral("BROWSEREMINDERS$QUICKWINDOW")) {
            return window;
        }
    }
    return nullptr;
}

template <class Done> bool spinUntil(Done done, int timeoutMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Counts the paints of a widget (the list's rows) made once `shown` holds, to stop the clock
// when what is to be measured has been painted.
class PaintCount : public QObject {
public:
    PaintCount(QWidget* widget, std::function<bool()> shown)
        : widget_(widget), shown_(std::move(shown)) {
        widget_->installEventFilter(this);
    }
    ~PaintCount() override {
        if (widget_) {
            widget_->removeEventFilter(this);
        }
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint && shown_()) {
            ++paints;
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    std::function<bool()> shown_;
};

QWidget* rowsWidget(runtime::Window* window) {
    QWidget* list = window->list(scheduler::FieldBrowseList)->widget();
    auto* view = list->findChild<QTreeView*>();
    return view ? view->viewport() : list;
}

// Starts a list window as the frame's menu does; returns it once its first page is
// painted, or nullptr.
runtime::Window* openList() {
    runtime::startThread([](runtime::Thread& t) { return scheduler::BrowseReminders(t, {}); });
    runtime::Window* window = nullptr;
    std::unique_ptr<PaintCount> painted;
    const bool shown = spinUntil([&] {
        if (!window && (window = listWindow())) {
            runtime::ListControl* list = window->list(scheduler::FieldBrowseList);
            painted = std::make_unique<PaintCount>(rowsWidget(window),
                                                   [list] { return list->rowCount() > 0; });
        }
        return painted && painted->paints > 0;
    });
    return shown ? window : nullptr;
}

bool closeList(runtime::Window* window) {
    window->post(runtime::EventKind::CloseWindow);
    return spinUntil([] { return runtime::runningThreads() == 0; });
}

QString firstRow(runtime::Window* window) {
    return window->list(scheduler::FieldBrowseList)->rowText(1);
}

void sendKey(QWidget* widget, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void openFigure() {
    constexpr int Count = 100000;
    if (!fill(Count)) {
        std::fprintf(stderr, "browse: could not fill %d reminders\n", Count);
        return;
    }
    // The first list window of the run opens the file the first time.
    runtime::Window* first = openList();
    if (!first || !closeList(first)) {
        std::fprintf(stderr, "browse: the first list window did not open\n");
        return;
    }
    std::vector<double> ms;
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer clock;
        clock.start();
        runtime::Window* window = openList();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!window || !closeList(window)) {
            std::fprintf(stderr, "browse: a list window did not open or close\n");
            return;
        }
    }
    printFigure("browse_open_100k_ms", median(ms), "ms");
}

void pageDownFigure() {
    constexpr int Count = 1000000;
    constexpr int Repeats = 200;
    if (!fill(Count)) {
        std::fprintf(stderr, "browse: could not fill %d reminders\n", Count);
        return;
    }
    runtime::Window* window = openList();
    if (!window) {
        std::fprintf(stderr, "browse: the list window did not open\n");
        return;
    }
    runtime::ListControl* list = window->list(scheduler::FieldBrowseList);
    QWidget* view = list->widget()->findChild<QTreeView*>();
    if (!view) {
        view = list->widget();
    }
    // From the middle of the order, as a user who typed "M" would start.
    const QString before = firstRow(window);
    sendKey(view, Qt::Key_M, QStringLiteral("M"));
    if (!spinUntil([&] { return firstRow(window) != before; })) {
        std::fprintf(stderr, "browse: typing did not move the page\n");
        closeList(window);
        return;
    }
    std::vector<double> ms;
    for (int i = 0; i < Repeats; ++i) {
        const QString top = firstRow(window);
        PaintCount painted(rowsWidget(window), [&] { return firstRow(window) != top; });
        QElapsedTimer clock;
        clock.start();
        sendKey(view, Qt::Key_PageDown);
        // The window takes the key from its queue, reads the next page and shows it.
        if (!spinUntil([&] { return painted.paints > 0; }, 10000)) {
            std::fprintf(stderr, "browse: page down did not move and paint the page\n");
            break;
        }
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents(); // between two keys, as between two presses
    }
    closeList(window);
    printFigure("browse_page_down_1m_ms", median(ms), "ms");
}

} // namespace

VOCALERT_FIGURES(browse) {
    const QString previous = QDir::currentPath();
    runtime::setMessageBoxResponder([](runtime::MessageBoxRequest box) -> QCoro::Task<int> {
        std::fprintf(stderr, "browse: box: %s\n", qPrintable(box.text));
        co_return box.defaultButton != 0 ? box.defaultButton : runtime::ButtonOk;
    });
    runtime::Thread frameThread(0, runtime::DefaultThreadStack);
    auto frame = std::make_unique<runtime::Window>(shell::mainFrameDescription(), frameThread);
    frame->display();

    QDir(folder).mkpath(QStringLiteral("open"));
    QDir::setCurrent(folder + QStringLiteral("/open"));
    openFigure();
    QDir(folder).mkpath(QStringLiteral("page"));
    QDir::setCurrent(folder + QStringLiteral("/page"));
    pageDownFigure();

    frame.reset();
    runtime::setMessageBoxResponder({});
    QDir::setCurrent(previous);
}

} // namespace vocalert::bench
