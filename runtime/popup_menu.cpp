#include "runtime/popup_menu.h"

#include "core/thread.h"
#include "runtime/window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace vocalert::runtime {

namespace {

PopupMenuResponder& responder() {
    static PopupMenuResponder r;
    return r;
}

struct MenuItem {
    QString text;
    bool greyed = false;
};

std::vector<MenuItem> itemsOf(const QString& menuText) {
    std::vector<MenuItem> items;
    for (const QString& part : menuText.split(QLatin1Char('|'))) {
        MenuItem item{part, false};
        if (item.text.startsWith(QLatin1Char('~'))) {
            item.text.remove(0, 1);
            item.greyed = true;
        }
        items.push_back(item);
    }
    return items;
}

// What a shown menu came to: filled in while it closes, read once the caller resumes.
struct MenuOutcome {
    int chosen = 0;
    bool closed = false;
    std::coroutine_handle<> waiter;
    bool resumeQueued = false;
};

// Suspends until the menu has closed (chosen, dismissed or taken down with its window).
// The caller is resumed from the event loop, once, after the menu's own signals are done.
struct MenuClosed {
    std::shared_ptr<MenuOutcome> outcome;
    bool await_ready() const noexcept { return outcome->closed; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { outcome->waiter = handle; }
    void await_resume() const noexcept {}
};

void finish(const std::shared_ptr<MenuOutcome>& outcome, core::Thread* thread) {
    if (outcome->resumeQueued) {
        return;
    }
    outcome->resumeQueued = true;
    QMetaObject::invokeMethod(
        qApp,
        [outcome, thread] {
            outcome->closed = true;
            if (auto handle = std::exchange(outcome->waiter, {})) {
                core::markRunning(thread);
                handle.resume();
            }
        },
        Qt::QueuedConnection);
}

} // namespace

void setPopupMenuResponder(PopupMenuResponder r) {
    responder() = std::move(r);
}

QCoro::Task<int> popupMenu(Window& window, QString menuText, QPoint at) {
    const std::vector<MenuItem> items = itemsOf(menuText);
    if (responder()) {
        PopupMenuResponder answer = responder(); // a test may replace it meanwhile
        core::Thread* thread = &window.thread();
        const int chosen = co_await answer(menuText);
        core::markRunning(thread);
        const bool choosable = chosen >= 1 && chosen <= static_cast<int>(items.size()) &&
                               !items[static_cast<std::size_t>(chosen - 1)].greyed;
        co_return choosable ? chosen : 0;
    }
    QWidget* client = window.widget();
    if (!client) {
        co_return 0;
    }
    if (!window.controls().empty() && window.controls().front()->widget()) {
        client = window.controls().front()->widget()->parentWidget();
    }
    auto outcome = std::make_shared<MenuOutcome>();
    QPointer<QMenu> menu = new QMenu(client);
    menu->setObjectName(QStringLiteral("popupMenu"));
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = menu->addAction(items[i].text);
        action->setEnabled(!items[i].greyed);
        const int number = static_cast<int>(i) + 1;
        QObject::connect(action, &QAction::triggered, menu,
                         [outcome, number] { outcome->chosen = number; });
    }
    // A choice is signalled after the menu hides, in the same pass: resuming from the
    // event loop sees it.
    core::Thread* thread = &window.thread(); // alive: its procedure waits here
    QObject::connect(menu, &QMenu::aboutToHide, qApp,
                     [outcome, thread] { finish(outcome, thread); });
    QObject::connect(menu, &QObject::destroyed, qApp,
                     [outcome, thread] { finish(outcome, thread); });
    menu->popup(client->mapToGlobal(at));
    // A named awaiter: GCC 12 destroyed a temporary one holding the shared outcome twice.
    MenuClosed closed{outcome};
    co_await closed;
    if (menu) {
        menu->deleteLater();
    }
    co_return outcome->chosen;
}

} // namespace vocalert::runtime
