#pragma once
// The figures of recurring reminders, on the store handed to the thread: the rules kept for
// reminders already filled in, and the move of one reminder to its next occurrence after its play.

#include "bench/sync_counter.h"
#include "core/thread.h"

#include <cstdint>

namespace vocalert::bench {

// Keeps a rule for `count` of the reminders with identifiers from 1, every tenth one,
// weekly, monthly or yearly in turn, in one transaction; false when a write failed.
bool addRecurrences(core::Thread& thread, int count);

// Prints the median of 21 moves of one recurring reminder to its next occurrence after its
// last play as `msName`: the transaction that reads the record, counts the play (reading
// its rule and expanding it), writes the record and commits. False when a move failed.
bool advanceOccurrenceFigure(core::Thread& thread, std::uint32_t id, const char* set,
                             const char* msName);

} // namespace vocalert::bench
