/*
 * Runs procedures as coroutines that take turns on the Qt event loop; no system thread is started
 * here. run() starts the main procedure and enters the loop; when that procedure ends,
 * closeDownAll() asks the remaining windows to close and waits for the started procedures, then
 * the application quits.
 */
#include "runtime/thread.h"

#include "runtime/message_box.h"
#include "runtime/window.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace vocalert::runtime {

Thread::Thread(int id, int stackSize) : id_(id), stackSize_(stackSize) {}

Thread::~Thread() = default;

Window* Thread::lastWindow() const {
    return windows_.empty() ? nullptr : windows_.back();
}

void Thread::windowOpened(Window* window) {
    windows_.push_back(window);
}

void Thread::windowClosed(Window* window) {
    std::erase(windows_, window);
}

namespace {

int nextThreadId = 1;
int running = 0;

// Owns the thread for as long as its procedure runs.
QCoro::Task<> runOnThread(Procedure procedure, std::shared_ptr<Thread> thread) {
    // Counts only procedures started by startThread(); runToEnd() calls the main one directly, so
    // the wait in closeDownAll() does not include it.
    ++running;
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
    // Queued, because the main procedure may end before exec() is entered, when a direct quit()
    // would have no loop to end.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace

void startThread(Procedure procedure, int stackSize) {
    auto thread = std::make_shared<Thread>(nextThreadId++, stackSize);
    // The task is eager: it runs to its first wait right here and then lives on by itself.
    runOnThread(std::move(procedure), std::move(thread));
}

int runningThreads() {
    return running;
}

QCoro::Task<> closeDownAll(int timeoutMs) {
    dismissMessageBoxes();
    for (Window* window : openWindows()) {
        if (window->description().kind != WindowKind::Frame) {
            window->post(EventKind::CloseDown);
        }
    }
    QElapsedTimer clock;
    clock.start();
    // Gives up after timeoutMs, so procedures may still be running on return; each pause lets the
    // event loop resume them.
    while (running > 0 && clock.elapsed() < timeoutMs) {
        co_await pause(20);
    }
}

QCoro::Task<> runToEnd(Procedure main) {
    auto first = std::make_shared<Thread>(0, 0);
    co_await main(*first);
    co_await closeDownAll();
}

int run(Procedure main) {
    runMainAndQuit(std::move(main));
    return QCoreApplication::exec();
}

} // namespace vocalert::runtime
