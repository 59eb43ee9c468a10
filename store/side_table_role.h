#pragma once
// A store's side-table role: the scan's marks, the missed list, the snoozes and the
// recurrence rules kept with the reminders (store/side_tables.h).

#include "store/side_tables.h"

namespace vocalert::store {

class SideTableRole {
public:
    virtual ~SideTableRole() = default;

    virtual SideTables& sideTables() = 0;

protected:
    SideTableRole() = default;
    SideTableRole(const SideTableRole&) = default;
    SideTableRole& operator=(const SideTableRole&) = default;
};

} // namespace vocalert::store
