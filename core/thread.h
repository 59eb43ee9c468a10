#pragma once
// Cooperative threads. A "thread" of the program is a coroutine on the one GUI thread:
// starting one launches its procedure and returns at once; calling a procedure directly
// is `co_await Procedure(thread)`. Only one runs at a time, and a thread gives way only
// where it awaits (the next event, a message box, a called procedure), so the handling
// of one event is never interleaved with another thread's work.
//
// Each thread carries what the program keeps per thread: the call words that pass a
// request to a called procedure and its response back, and any per-thread state a layer
// above needs (the reminder record buffer, for one), created on first use.
//
// Threads know nothing of windows: what a close-down asks of the windows and boxes goes
// through the hooks that the layer showing them installs (CloseDownHooks).

#include "core/error_state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace vocalert::core {

// Request and response words of the call protocol.
enum class Request : int { None = 0, Insert = 1, Change = 2, Delete = 3 };
enum class Response : int { None = 0, Completed = 1, Cancelled = 2 };

inline constexpr int DefaultThreadStack = 25000;

class Thread {
public:
    Thread(int id, int stackSize);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    int id() const { return id_; }
    // The stack size the procedure was started with; coroutine frames need no stack of
    // their own, so it is kept only as the caller's declared intent.
    int stackSize() const { return stackSize_; }

    // The call words: set by a caller just before a direct call, cleared by the called
    // procedure's prologue; the response is set by its epilogue.
    Request callRequest = Request::None;
    Response callResponse = Response::None;

    // Per-thread state of type T, default-constructed on first use.
    template <class T> T& local() {
        auto it = locals_.find(std::type_index(typeid(T)));
        if (it == locals_.end()) {
            it = locals_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        }
        return *static_cast<T*>(it->second.get());
    }

    // The runtime's current error while this thread runs (error_state.h).
    CurrentError& currentError() { return error_; }

private:
    int id_;
    int stackSize_;
    CurrentError error_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
};

using Procedure = std::function<QCoro::Task<>(Thread&)>;

// The thread whose procedure runs at this moment: the one the runtime resumed last (for
// its window's next event, a popup menu's choice, its start); nullptr before any.
Thread* runningThread();

// Marks `thread` as the running one from here on. The runtime does it wherever it resumes
// a procedure; code that resumes one by other means (a box, a timer it awaits itself)
// marks its thread again when it goes on: `co_await box; markRunning(thread);` keeps the
// thread's current error its own.
void markRunning(Thread* thread);

// Starts `procedure` on a new thread and returns at once: the procedure begins after the
// event being handled, not inside it. Its call words start at zero, so it runs in its
// plain mode whatever another thread is calling meanwhile.
void startThread(Procedure procedure, int stackSize = DefaultThreadStack);

// How many started threads (not counting the first) are still running.
int runningThreads();

// Runs `main` on the program's first thread inside the Qt event loop. When it returns, every
// other window gets the close-down event, the other threads are given time to end, and the
// event loop stops. Returns the application's exit code.
int run(Procedure main);

// The same without the event loop of its own: for tests that already run one. Completes
// when `main` and every thread it started have ended.
QCoro::Task<> runToEnd(Procedure main);

// Asks every open window of every thread to end (close-down event), as the frame does when
// it closes, also windows that open while it waits. Completes when all other threads have
// ended or `timeoutMs` has passed. A close-down already under way is waited for, not run
// again, and runToEnd does not repeat the one its procedure has done.
QCoro::Task<> closeDownAll(int timeoutMs = 10000);

// What a close-down asks of the windows and message boxes, which live in the layer above
// the threads. Installed by that layer (once a window or a box opens); without them a
// close-down only waits for the threads to end.
struct CloseDownHooks {
    // Answers every box still waiting as if dismissed: nobody is left to answer it.
    std::function<void()> dismissBoxes;
    // Gives the close-down event to each open window (the frame's aside) not told of it
    // yet in this run of the program.
    std::function<void()> tellWindows;
    // Whether one of the thread's windows has been told of the close-down but has not
    // taken the event yet (see closeDownWaitingFor).
    std::function<bool(const Thread& thread)> toldButNotTaken;
};
void setCloseDownHooks(CloseDownHooks installed);

// True while a close-down is under way and one of `thread`'s windows has been told of it
// but has not taken the event yet: the thread is still busy with something it started
// before (a form's opening, say). A box it would show now is answered at once as if
// dismissed, as the boxes already open were: nobody is left to answer it, and the program
// would wait for it with the frame already gone.
bool closeDownWaitingFor(const Thread* thread);

} // namespace vocalert::core
