#include "editor/identifier_assignment.h"

#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "store/warnings.h"

namespace vocalert::editor {

namespace {

constexpr int TriesBeforeAsking = 3;
constexpr int MaxIdentifiersSkipped = 64;

} // namespace

QCoro::Task<IdentifierAssignment> AssignIdentifier(store::ReminderFile& file,
                                                   store::ReminderRecord& savedRecord) {
    int numberingAttempts = 0;
    for (;;) {
        file.setToEnd(store::ReminderKey::Key1);
        file.previous();
        std::uint32_t reservedId = 1;
        if (runtime::errorCode() == 0) {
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
            if (!heldElsewhere) {
                break;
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
