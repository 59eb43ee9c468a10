// The reminder list window itself, offscreen, inside the application frame: opening it on
// 100,000 reminders until its first page is painted (the file opened once before in this
// run, as it is after the first list window), and one Page Down key through the real
// window at 1,000,000 reminders until the new page is painted, beside a plain QTreeView
// painting the same pages; then the first opening of that file in a run.
#include "bench/figures.h"
#include "bench/first_open_figures.h"
#include "bench/list_window.h"
#include "bench/repaint_floor.h"

#include "core/error_state.h"
#include "core/thread.h"
#include "runtime/control.h"
#include "runtime/message_box.h"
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
        figuresFailed("browse", QStringLiteral("could not fill %1 reminders").arg(Count));
        return;
    }
    // The first list window of the run opens the file the first time.
    runtime::Window* first = openList();
    if (!first || !closeList(first)) {
        figuresFailed("browse", QStringLiteral("the first list window did not open"));
        return;
    }
    std::vector<double> ms;
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer clock;
        clock.start();
        runtime::Window* window = openList();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!window || !closeList(window)) {
            figuresFailed("browse", QStringLiteral("a list window did not open or close"));
            return;
        }
    }
    printFigure("browse_open_100k_ms", median(ms), "ms");
}

void pageDownFigure() {
    constexpr int Count = 1000000;
    constexpr int Repeats = 200;
    if (!fill(Count)) {
        figuresFailed("browse", QStringLiteral("could not fill %1 reminders").arg(Count));
        return;
    }
    runtime::Window* window = openList();
    if (!window) {
        figuresFailed("browse", QStringLiteral("the list window did not open"));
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
    if (!spinUntil([&] { return firstRow(window) != before; }, LongWaitMs)) {
        figuresFailed("browse", QStringLiteral("typing did not move the page"));
        closeList(window);
        return;
    }
    // The pages as the list showed them, for the plain view to paint the same rows.
    const auto page = [list] {
        std::vector<QStringList> rows;
        for (int r = 1; r <= list->rowCount(); ++r) {
            rows.push_back(list->rowText(r).split(QLatin1Char('\t')));
        }
        return rows;
    };
    std::vector<std::vector<QStringList>> pages{page()};
    std::vector<double> ms;
    for (int i = 0; i < Repeats; ++i) {
        const QString top = firstRow(window);
        PaintCount painted(rowsWidget(window), [&] { return firstRow(window) != top; });
        QElapsedTimer clock;
        clock.start();
        sendKey(view, Qt::Key_PageDown);
        // The window takes the key from its queue, reads the next page and shows it.
        if (!spinUntil([&] { return painted.paints > 0; }, 10000)) {
            figuresFailed("browse", QStringLiteral("page down did not move and paint the page"));
            break;
        }
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        pages.push_back(page());
        QCoreApplication::processEvents(); // between two keys, as between two presses
    }
    auto* treeView = qobject_cast<QTreeView*>(view);
    const double floor = treeView ? qtPageRepaintFloorMs(treeView, pages) : -1;
    closeList(window);
    printFigure("browse_page_down_1m_ms", median(ms), "ms");
    printFigure("qt_page_repaint_floor_ms", floor, "ms");
}

} // namespace

VOCALERT_FIGURES(browse) {
    const QString previous = QDir::currentPath();
    runtime::setMessageBoxResponder(
        [](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            std::fprintf(stderr, "browse: box: %s\n", qPrintable(box.text));
            co_return box.defaultButton != runtime::Button::None ? box.defaultButton
                                                                 : runtime::Button::Ok;
        });
    core::Thread frameThread(0, core::DefaultThreadStack);
    auto frame = std::make_unique<runtime::Window>(shell::mainFrameDescription(), frameThread);
    frame->display();

    QDir(folder).mkpath(QStringLiteral("open"));
    QDir::setCurrent(folder + QStringLiteral("/open"));
    openFigure();
    QDir(folder).mkpath(QStringLiteral("page"));
    QDir::setCurrent(folder + QStringLiteral("/page"));
    pageDownFigure();
    firstOpenFigures(); // on the same file, as a file new to this run

    frame.reset();
    runtime::setMessageBoxResponder({});
    QDir::setCurrent(previous);
}

} // namespace vocalert::bench
