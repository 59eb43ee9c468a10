#include "editor/identifier_assignment.h"

#include "core/error_state.h"
#include "editor/wave_file_name.h"
#include "runtime/message_box.h"
#include "warnings/show_warning.h"

#include <limits>
#include <set>

namespace vocalert::editor {

namespace {

constexpr int TriesBeforeAsking = 3;
constexpr std::uint32_t HighestIdentifier = std::numeric_limits<std::uint32_t>::max();

// The lowest identifier from 1 up that no record holds and whose wave-file name no record
// uses, for a file whose highest identifier cannot grow: plus one would wrap to 0, store
// REM00000.WAV, and make every later insert fail with a duplicate identifier. Reads every
// record (only in this rare case). Fails as the read failed, or with 33 (no record
// available) when nothing is free.
store::Result<std::uint32_t> lowestFreeIdentifier(store::ReminderFile& file) {
    std::set<std::uint32_t> identifiers;
    std::set<QString> waveFiles;
    file.setToStart(store::ReminderKey::Key1);
    store::Status read = file.next();
    for (; read.ok(); read = file.next()) {
        identifiers.insert(file.record().wordId);
        waveFiles.insert(store::waveFileText(file.record()).toUpper());
    }
    if (!read.is(core::ErrorCode::NoRecord)) {
        return read;
    }
    for (std::uint32_t id = 1; id < HighestIdentifier; ++id) {
        if (!identifiers.contains(id) && !waveFiles.contains(WaveFileName(id).toUpper())) {
            return id;
        }
    }
    return store::Status(core::ErrorCode::NoRecord);
}

constexpr int MaxIdentifiersSkipped = 64;

// The current error for a lock file that could not be made: the file's name and the
// system's reason, with its errno as the code.
void setLockFailure(std::uint32_t id, int systemError) {
    core::setDriverError(QString::number(systemError),
                         QStringLiteral("the reservation lock %1 cannot be made: %2")
                             .arg(store::reservationLockName(id), qt_error_string(systemError)));
}

} // namespace

QCoro::Task<IdentifierAssignment> AssignIdentifier(store::ReminderFile& file,
                                                   store::ReminderRecord& savedRecord) {
    int numberingAttempts = 0;
    for (;;) {
        file.setToEnd(store::ReminderKey::Key1);
        const store::Status last = file.previous();
        std::uint32_t reservedId = 1;
        if (last.ok() && file.record().wordId == HighestIdentifier) {
            const store::Result<std::uint32_t> free = lowestFreeIdentifier(file);
            if (!free.ok()) {
                co_await warnings::showWarning(warnings::Warning::RecordRetrieval,
                                               free.status().error(), store::ReminderFileLabel);
                co_return IdentifierAssignment{IdentifierOutcome::ReadFailed, 0};
            }
            reservedId = *free;
        } else if (last.ok()) {
            reservedId = file.record().wordId + 1;
        } else if (!last.is(core::ErrorCode::NoRecord)) {
            co_await warnings::showWarning(warnings::Warning::RecordRetrieval, last.error(),
                                           store::ReminderFileLabel);
            co_return IdentifierAssignment{IdentifierOutcome::ReadFailed, 0};
        }

        // The lock first, then the record: a blank record is never in the file unlocked
        // while its form lives. A lock held elsewhere is another form about to add that
        // identifier: the next one is taken.
        std::optional<store::ReservationLock> lock;
        bool heldElsewhere = false;
        int lockError = 0;
        for (int step = 0; step < MaxIdentifiersSkipped; ++step) {
            lock = store::ReservationLock::take(file.backend(), reservedId, &heldElsewhere,
                                                &lockError);
            if (lock || !heldElsewhere || reservedId == HighestIdentifier) {
                break; // past the highest there is nothing to take
            }
            ++reservedId;
        }
        if (!lock && lockError != 0) {
            // A record reserved without its lock is a leftover to every list window, which
            // removes it under the open form: nothing is reserved, and the user is told why.
            setLockFailure(reservedId, lockError);
            const runtime::Button answer = co_await warnings::showWarning(
                warnings::Warning::AutoIncrementError, core::currentError());
            if (answer != runtime::Button::Retry) {
                co_return IdentifierAssignment{IdentifierOutcome::Cancelled, 0};
            }
            numberingAttempts = 0;
            continue;
        }
        file.record() = savedRecord;
        file.record().wordId = reservedId;
        savedRecord = file.record();
        // Every identifier tried is held by another form: a failed add, tried again.
        store::Status added(core::ErrorCode::DuplicateKey);
        if (lock) {
            const store::Status tried = co_await file.add();
            added = tried;
        }
        if (added.ok()) {
            co_return IdentifierAssignment{IdentifierOutcome::Reserved, reservedId,
                                           std::move(lock)};
        }
        lock.reset();

        if (++numberingAttempts < TriesBeforeAsking) {
            continue;
        }
        const runtime::Button answer =
            co_await warnings::showWarning(warnings::Warning::AutoIncrementError, added.error());
        if (answer != runtime::Button::Retry) {
            co_return IdentifierAssignment{IdentifierOutcome::Cancelled, 0};
        }
        numberingAttempts = 0;
    }
}

} // namespace vocalert::editor
