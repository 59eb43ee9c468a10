#include "editor/identifier_assignment.h"

#include "editor/wave_file_name.h"
#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "store/warnings.h"

#include <limits>
#include <set>

namespace vocalert::editor {

namespace {

constexpr int TriesBeforeAsking = 3;
constexpr std::uint32_t HighestIdentifier = std::numeric_limits<std::uint32_t>::max();

// The lowest identifier from 1 up that no record holds and whose wave-file name no record
// uses, for a file whose highest identifier cannot grow: plus one would wrap to 0, store
// REM00000.WAV, and make every later insert fail with a duplicate identifier. Reads every
// record (only in this rare case). 0 when the file could not be read or nothing is free.
std::uint32_t lowestFreeIdentifier(store::ReminderFile& file) {
    std::set<std::uint32_t> identifiers;
    std::set<QString> waveFiles;
    file.setToStart(store::ReminderKey::Key1);
    for (;;) {
        file.next();
        if (runtime::errorCode() != 0) {
            break;
        }
        identifiers.insert(file.record().wordId);
        waveFiles.insert(store::waveFileText(file.record()).toUpper());
    }
    if (!runtime::errorIs(runtime::ErrorCode::NoRecord)) {
        return 0;
    }
    for (std::uint32_t id = 1; id < HighestIdentifier; ++id) {
        if (!identifiers.contains(id) && !waveFiles.contains(WaveFileName(id).toUpper())) {
            return id;
        }
    }
    return 0;
}

constexpr int MaxIdentifiersSkipped = 64;

} // namespace

QCoro::Task<IdentifierAssignment> AssignIdentifier(store::ReminderFile& file,
                                                   store::ReminderRecord& savedRecord) {
    int numberingAttempts = 0;
    for (;;) {
        file.setToEnd(store::ReminderKey::Key1);
        file.previous();
        std::uint32_t reservedId = 1;
        if (runtime::errorCode() == 0 && file.record().wordId == HighestIdentifier) {
            reservedId = lowestFreeIdentifier(file);
            if (reservedId == 0) {
                co_await store::ShowWarning(store::WarningRecordRetrieval,
                                            store::ReminderFileLabel);
                co_return IdentifierAssignment{IdentifierOutcome::ReadFailed, 0};
            }
        } else if (runtime::errorCode() == 0) {
            reservedId = file.record().wordId + 1;
        } else if (!runtime::errorIs(runtime::ErrorCode::NoRecord)) {
            co_await store::ShowWarning(store::WarningRecordRetrieval, store::ReminderFileLabel);
            co_return IdentifierAssignment{IdentifierOutcome::ReadFailed, 0};
        }

        // The lock first, then the record: a blank record is never in the file unlocked
        // while its form lives. A lock held elsewhere is another form about to add that
        // identifier: the next one is taken.
        std::optional<store::ReservationLock> lock;
        for (int step = 0; step < MaxIdentifiersSkipped; ++step) {
            bool heldElsewhere = false;
            lock = store::ReservationLock::take(reservedId, &heldElsewhere);
            if (!heldElsewhere || reservedId == HighestIdentifier) {
                break; // past the highest there is nothing: the add then fails as taken
            }
            ++reservedId;
        }

        file.record() = savedRecord;
        file.record().wordId = reservedId;
        savedRecord = file.record();
        co_await file.add();
        if (runtime::errorCode() == 0) {
            co_return IdentifierAssignment{IdentifierOutcome::Reserved, reservedId,
                                           std::move(lock)};
        }
        lock.reset();

        if (++numberingAttempts < TriesBeforeAsking) {
            continue;
        }
        const int answer = co_await store::ShowWarning(store::WarningAutoIncrementError);
        if (answer != runtime::ButtonRetry) {
            co_return IdentifierAssignment{IdentifierOutcome::Cancelled, 0};
        }
        numberingAttempts = 0;
    }
}

} // namespace vocalert::editor
