#include "core/minute_ticks.h"

#include "core/minute_timer.h"
#include "core/thread.h"

#include <utility>

namespace vocalert::core {

struct MinuteTicks::Awaiter {
    MinuteTicks* ticks;
    bool await_ready() const noexcept { return ticks->pending_ || ticks->stopped_; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { ticks->waiter_.suspend(handle); }
    void await_resume() const noexcept {}
};

MinuteTicks::MinuteTicks(Thread* thread)
    : thread_(thread),
      timer_(new MinuteTimer([this](const QDateTime& minute) { tick(minute); }, this)),
      waiter_(this, thread) {}

MinuteTicks::~MinuteTicks() {
    timer_->stop();
}

QCoro::Task<std::optional<QDateTime>> MinuteTicks::next() {
    while (!pending_ && !stopped_) {
        Awaiter ticked{this}; // named: GCC 12 destroys a braced awaiter twice
        co_await ticked;
    }
    if (stopped_) {
        co_return std::nullopt;
    }
    co_return std::exchange(pending_, std::nullopt);
}

void MinuteTicks::stop() {
    stopped_ = true;
    timer_->stop();
    if (waiter_.waiting() && !waiter_.wakeScheduled()) {
        // The owner stops from its own procedure: the wait ends here, so the owner goes on
        // at once, without an event-loop pass in which its window could take user input
        // before it has finished what it was doing.
        waiter_.resumeNow();
        return;
    }
    waiter_.wake();
}

void MinuteTicks::tick(const QDateTime& minute) {
    pending_ = minute;
    waiter_.wake(); // from the event loop, never inside the timer's own handler
}

} // namespace vocalert::core
