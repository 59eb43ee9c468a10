#pragma once
// One procedure waiting for something that other code makes ready (an event queued, a
// minute ticked). The procedure is resumed from the event loop, never inside the code that
// made it ready, and once however many times that happens before it runs; its thread is
// marked as the running one first.

#include <QObject>

#include <coroutine>

namespace vocalert::core {

class Thread;

class QueuedResume {
public:
    // `context` owns this object (the resume is dropped when it is destroyed first);
    // `thread` is the waiting procedure's.
    QueuedResume(QObject* context, Thread* thread) : context_(context), thread_(thread) {}
    QueuedResume(const QueuedResume&) = delete;
    QueuedResume& operator=(const QueuedResume&) = delete;

    // Called from an awaiter's await_suspend: `handle` is what wake() resumes.
    void suspend(std::coroutine_handle<> handle) { waiter_ = handle; }
    bool waiting() const { return bool(waiter_); }
    bool wakeScheduled() const { return wakeScheduled_; }

    // Resumes the waiting procedure from the event loop (nothing when none waits, or a
    // resume is already on its way).
    void wake();
    // Resumes it here and now, marking no thread: for an owner that ends the wait from its
    // own procedure.
    void resumeNow();

private:
    QObject* context_;
    Thread* thread_;
    std::coroutine_handle<> waiter_;
    bool wakeScheduled_ = false;
};

} // namespace vocalert::core
