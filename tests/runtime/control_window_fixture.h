#pragma once
// A real window on the offscreen platform for control tests: opened from a description,
// shown and active, its events taken as a procedure would take them.

#include "core/thread.h"
#include "runtime/window.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace vocalert::testing {

class ControlWindow {
public:
    explicit ControlWindow(runtime::WindowDescription description)
        : window_(std::make_unique<runtime::Window>(description, thread_)) {
        window_->display();
        QApplication::setActiveWindow(window_->widget());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_->widget()));
        takeEvents(); // the window-opened event and what showing it brought
    }
    ~ControlWindow() { window_->close(); }
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    runtime::Window& window() { return *window_; }
    core::Thread& thread() { return thread_; }
    QWidget* widgetOf(runtime::FieldId field) { return window_->control(field)->widget(); }

    // Every event queued so far, in order, taken through accept().
    std::vector<runtime::Event> takeEvents() {
        constexpr int Marker = -987654;
        window_->post(runtime::Event{runtime::EventKind::MouseOut, Marker});
        auto drain = [](runtime::Window& w) -> QCoro::Task<std::vector<runtime::Event>> {
            std::vector<runtime::Event> seen;
            while (auto event = co_await w.accept()) {
                if (event->kind == runtime::EventKind::MouseOut && event->field == Marker) {
                    break;
                }
                seen.push_back(*event);
            }
            co_return seen;
        };
        return runTaskFor(drain(*window_)).value_or(std::vector<runtime::Event>{});
    }

    // The kinds and fields of the events taken, leaving out focus moves (Selected).
    std::vector<std::pair<runtime::EventKind, int>> takeKinds() {
        std::vector<std::pair<runtime::EventKind, int>> kinds;
        for (const runtime::Event& e : takeEvents()) {
            if (e.kind != runtime::EventKind::Selected) {
                kinds.emplace_back(e.kind, e.field);
            }
        }
        return kinds;
    }

private:
    core::Thread thread_{1, core::DefaultThreadStack};
    std::unique_ptr<runtime::Window> window_;
};

using EventList = std::vector<std::pair<runtime::EventKind, int>>;

} // namespace vocalert::testing

namespace vocalert::runtime {
inline void PrintTo(EventKind kind, std::ostream* os) {
    *os << eventKindName(kind);
}
inline void PrintTo(KeyCode code, std::ostream* os) {
    *os << "key " << static_cast<int>(code);
}
} // namespace vocalert::runtime
