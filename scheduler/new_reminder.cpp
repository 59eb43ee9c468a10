#include "scheduler/new_reminder.h"

#include "runtime/window.h"
#include "scheduler/browse_reminders.h"
#include "scheduler/browse_reminders_window.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace vocalert::scheduler {

namespace {

// How long a list window opened for the form may take to show, and how often it is looked
// for meanwhile.
constexpr int OpeningWaitMs = 30000;
constexpr int LookEveryMs = 100;

runtime::Window* openList() {
    const QString label = browseRemindersDescription().label;
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().label == label && window->isShown() && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

void pressInsert(runtime::Window& list) {
    list.userEvent({runtime::EventKind::Accepted, FieldInsert});
}

} // namespace

void openNewReminderForm() {
    if (runtime::Window* list = openList()) {
        pressInsert(*list);
        return;
    }
    core::startThread([](core::Thread& t) { return BrowseReminders(t); });
    // The list window opens on its thread's first turn; the Insert waits for it.
    auto* look = new QTimer(QCoreApplication::instance());
    auto waited = std::make_shared<int>(0);
    QObject::connect(look, &QTimer::timeout, look, [look, waited] {
        *waited += LookEveryMs;
        if (runtime::Window* list = openList()) {
            pressInsert(*list);
            look->deleteLater();
        } else if (*waited >= OpeningWaitMs) {
            look->deleteLater();
        }
    });
    look->start(LookEveryMs);
}

} // namespace vocalert::scheduler
