/*
 * The constructor installs a responder that records each request, picks its answer and then waits
 * out any delay. The responder captures this object, so the destructor has to remove it.
 */
#include "tests/support/scripted_boxes.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <chrono>

namespace vocalert::testing {

ScriptedBoxes::ScriptedBoxes() {
    runtime::setMessageBoxResponder(
        [this](runtime::MessageBoxRequest request) -> QCoro::Task<runtime::Button> {
            // Recorded before the delay, so a test can inspect the box while it is still open.
            shown_.push_back(request);
            runtime::Button answer = request.defaultButton != runtime::Button::None
                                         ? request.defaultButton
                                         : runtime::Button::Ok;
            // Taken before the wait: a button queued during the delay goes to a later box.
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
            if (delayMs_ > 0) {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(std::chrono::milliseconds(delayMs_));
                co_await timer;
            }
            co_return answer;
        });
}

ScriptedBoxes::~ScriptedBoxes() {
    runtime::setMessageBoxResponder({});
}

} // namespace vocalert::testing
