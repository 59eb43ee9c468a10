#include "store/minute_claim.h"

namespace vocalert::store {

Result<MinuteClaim> claimUnderWriteLock(TransactionRole& store, SideTables& tables,
                                        const LockOwner& owner, qint64 minute) {
    if (Status begun = store.tryBegin(owner); !begun.ok()) {
        return begun;
    }
    const Result<std::optional<qint64>> mark = tables.readScanMark();
    // A mark that cannot be read is no mark: the minute plays, as it did before the mark.
    if (markCovers(mark.valueOr(std::nullopt), minute)) {
        store.rollback(owner);
        return MinuteClaim::Taken;
    }
    if (Status written = tables.writeScanMark(minute); !written.ok()) {
        store.rollback(owner);
        return written;
    }
    return MinuteClaim::Claimed;
}

} // namespace vocalert::store
