#include "core/thread.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

namespace vocalert::core {

Thread::Thread(int id, int stackSize) : id_(id), stackSize_(stackSize) {}

Thread::~Thread() {
    if (runningThread() == this) {
        markRunning(nullptr);
    }
}

namespace {

int nextThreadId = 1;
int running = 0;
Thread* current = nullptr;
bool closingDown = false;     // a close-down is under way
bool closedDownInRun = false; // a close-down has run since runToEnd began
bool boxesDismissed = false;  // this close-down has dismissed the boxes waiting

CloseDownHooks& hooks() {
    static CloseDownHooks installed;
    return installed;
}

void tellNewWindows() {
    if (hooks().tellWindows) {
        hooks().tellWindows();
    }
}

// Owns the thread for as long as its procedure runs.
QCoro::Task<> runOnThread(Procedure procedure, std::shared_ptr<Thread> thread) {
    co_await procedure(*thread);
    --running;
}

QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(ms));
    co_await timer;
}

QCoro::Task<> runMainAndQuit(Procedure main) {
    co_await runToEnd(std::move(main));
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace

Thread* runningThread() {
    return current;
}

void markRunning(Thread* thread) {
    current = thread;
}

void startThread(Procedure procedure, int stackSize) {
    auto thread = std::make_shared<Thread>(nextThreadId++, stackSize);
    // Counted from now, so that a close-down waits for it too.
    ++running;
    // The new procedure's prologue runs after the event being handled, never inside it:
    // the starting procedure goes on with its own handling first, as from any call that
    // returns at once. The task is eager: it runs to its first wait there and then lives
    // on by itself.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [procedure = std::move(procedure), thread = std::move(thread)]() mutable {
            markRunning(thread.get());
            runOnThread(std::move(procedure), std::move(thread));
        },
        Qt::QueuedConnection);
}

void setCloseDownHooks(CloseDownHooks installed) {
    hooks() = std::move(installed);
}

int runningThreads() {
    return running;
}

QCoro::Task<> closeDownAll(int timeoutMs) {
    closedDownInRun = true;
    if (closingDown) {
        while (closingDown) {
            co_await pause(20);
        }
        co_return;
    }
    closingDown = true;
    if (!boxesDismissed) {
        // Once per close-down of the program: a box that a window shows while it ends
        // (after its close-down event) is for its user to answer.
        if (hooks().dismissBoxes) {
            hooks().dismissBoxes();
        }
        boxesDismissed = true;
    }
    QElapsedTimer clock;
    clock.start();
    tellNewWindows();
    while (running > 0 && clock.elapsed() < timeoutMs) {
        co_await pause(20);
        tellNewWindows(); // a thread started just before opens its window only now
    }
    closingDown = false;
    if (running == 0) {
        boxesDismissed = false; // everything has ended: a later close-down is a new one
    }
}

bool closeDownWaitingFor(const Thread* thread) {
    if (!closingDown || thread == nullptr || !hooks().toldButNotTaken) {
        return false;
    }
    return hooks().toldButNotTaken(*thread);
}

QCoro::Task<> runToEnd(Procedure main) {
    auto first = std::make_shared<Thread>(0, 0);
    closedDownInRun = false;
    markRunning(first.get());
    co_await main(*first);
    // The frame's procedure closes the others down itself before its window goes; the
    // close-down is not run a second time, only finished for threads still running.
    if (!closedDownInRun || running > 0 || closingDown) {
        co_await closeDownAll();
    }
}

int run(Procedure main) {
    runMainAndQuit(std::move(main));
    return QCoreApplication::exec();
}

} // namespace vocalert::core
