#pragma once
// The first opening of REMINDER in a run checks every page and key of the file in the
// background (store/background_check.h), the file readable meanwhile. Here: how a write
// waits for that check, and how the opening acts on what it found, with the same
// warnings, rebuild and ends as an opening that checks before it returns.

#include <QCoro/QCoroTask>

#include <cstdint>

namespace vocalert::store {

// Returns once no check keeps writes from the file, the event loop running meanwhile
// (as a write waits for a lock). `waitCursor`: a user waits for it.
QCoro::Task<> waitForFileCheck(bool waitCursor);

// Waits for the end of the check numbered `serial` (ReminderStore::checkSerial) and acts
// on it: sound, the writes go on; damaged keys, warning 2, the rebuild (warning 3 when it
// fails) and the check of the rebuilt file; any other damage, warning 30 and the end
// "Disk Error". True when the file was found sound; false when the file was closed
// meanwhile, or a lock outlasted the wait for the rebuild (warning 30 shown; the file
// then takes no writes).
QCoro::Task<bool> settleFileCheck(std::uint64_t serial);

// The same on a thread of its own, so that the window that opened the file goes on.
void settleFileCheckInBackground(std::uint64_t serial);

} // namespace vocalert::store
