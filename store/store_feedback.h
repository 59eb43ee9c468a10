#pragma once
// What the store tells the person using the program while it works: the progress of the
// file's background check, and that a write is waiting for it. The store knows no windows;
// the shell points these at the frame's status bar and the wait cursor. Until then (tools,
// the store's own tests) the store works without a word.

#include <QString>

#include <functional>
#include <memory>

namespace vocalert::store {

struct StoreFeedback {
    // A line about the check for zone 1 of the frame ("Checking the reminder file... 40%").
    std::function<void(const QString& text)> checkStatus;
    // The check has stopped before its end: zone 1 rests again.
    std::function<void()> checkStatusCleared;
    // Shows that the user waits, for as long as the returned value lives.
    std::function<std::shared_ptr<void>()> userWaits;
};

void setStoreFeedback(StoreFeedback feedback);

// Each does nothing while nobody has said how to show it.
void showCheckStatus(const QString& text);
void clearCheckStatus();
std::shared_ptr<void> showUserWaits();

} // namespace vocalert::store
