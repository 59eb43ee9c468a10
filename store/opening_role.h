#pragma once
// A store's opening role: opening, creating, repairing and closing what keeps the reminders,
// and how it is named.

#include "store/status.h"

#include <QString>

namespace vocalert::store {

class OpeningRole {
public:
    virtual ~OpeningRole() = default;

    virtual Status open() = 0;
    virtual Status create() = 0;
    virtual Status rebuildKeys() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // 37 when the store is not open.
    virtual Status requireOpen() const = 0;

    // What the store keeps the reminders in (a file's full path): a minute scanned in one
    // says nothing of another.
    virtual QString location() const = 0;
    // How warnings name the store: the reminder file's name, or the server's setting.
    virtual QString name() const = 0;

protected:
    OpeningRole() = default;
    OpeningRole(const OpeningRole&) = default;
    OpeningRole& operator=(const OpeningRole&) = default;
};

} // namespace vocalert::store
