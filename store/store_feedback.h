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
    // A line about the connection to the server for zone 1 of the frame, while the opening
    // waits for a server that turned the station away ("... trying again"); and its end.
    std::function<void(const QString& text)> connectionStatus;
    std::function<void()> connectionStatusCleared;
};

void setStoreFeedback(StoreFeedback feedback);
// Whether someone has said how to show it (the shell, or a tool that shows it its own way).
bool hasStoreFeedback();

// Each does nothing while nobody has said how to show it.
void showCheckStatus(const QString& text);
void clearCheckStatus();
std::shared_ptr<void> showUserWaits();
void showConnectionStatus(const QString& text);
void clearConnectionStatus();

} // namespace vocalert::store
