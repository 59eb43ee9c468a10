#pragma once
// Minute ticks that belong to no window: a procedure that has to go on with minute work
// while its own window takes no events (it waits for a procedure it called) awaits them
// here. The ticks come from the same minute timer as a window's (minute_timer.h): just
// after each minute of the program's clock begins, and at once after the clock jumped.
//
// One procedure awaits next() at a time. Ticks that come while nobody waits are not piled
// up: the next wait returns the latest one. stop() ends the waiting with no minute, so
// the owner can end the loop that awaits before it destroys the ticks; a wait that is not
// already being woken ends inside stop().

#include "core/queued_resume.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <coroutine>
#include <memory>
#include <optional>

namespace vocalert::core {

class MinuteTimer;
class Thread;

class MinuteTicks : public QObject {
public:
    // `thread` is marked as the running one whenever a wait resumes.
    explicit MinuteTicks(Thread* thread);
    ~MinuteTicks() override;
    MinuteTicks(const MinuteTicks&) = delete;
    MinuteTicks& operator=(const MinuteTicks&) = delete;

    // The next tick's minute (local time, seconds 0); nothing once stop() was called.
    QCoro::Task<std::optional<QDateTime>> next();
    void stop();
    bool stopped() const { return stopped_; }

private:
    struct Awaiter;
    void tick(const QDateTime& minute);

    Thread* thread_;
    MinuteTimer* timer_ = nullptr; // a child of this object
    std::optional<QDateTime> pending_;
    bool stopped_ = false;
    QueuedResume waiter_; // the procedure waiting in next()
};

} // namespace vocalert::core
