#pragma once
// A store's change-watch role: what tells readers whether they may still trust what they
// read, and whether anyone changed the reminders.

#include <cstdint>
#include <optional>

namespace vocalert::store {

// What tells whether anyone changed the reminders: a count of other stations' changes and
// one of this store's own commits. Two marks that differ saw a change between them.
struct ChangeMark {
    std::int64_t others = 0;
    std::uint64_t own = 0;
    bool operator==(const ChangeMark&) const = default;
};

class ChangeWatchRole {
public:
    virtual ~ChangeWatchRole() = default;

    // Rises with every write this program makes.
    virtual std::uint64_t writeCount() const = 0;
    virtual void wrote() = 0;
    // Commits of the reminders by this store.
    virtual std::uint64_t commits() const = 0;
    // Where the reminders stand now; nothing when closed or the look failed. Leaves the
    // runtime error alone, so that a window can look every second.
    virtual std::optional<ChangeMark> changeMark() const = 0;

protected:
    ChangeWatchRole() = default;
    ChangeWatchRole(const ChangeWatchRole&) = default;
    ChangeWatchRole& operator=(const ChangeWatchRole&) = default;
};

} // namespace vocalert::store
