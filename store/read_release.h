#pragma once
// The holders of reads (the cursors) reading through one connection, and the ending of their reads:
// a read left open would hold the file's shared lock across events, and a write or commit ends
// every read first. The read epoch rises whenever running reads were ended, so that a cursor knows
// its running statement is gone.

#include "store/ordered_read_role.h"

#include <cstdint>
#include <memory>
#include <vector>

class QObject;

namespace vocalert::store {

class ReadRelease {
public:
    ReadRelease();
    ReadRelease(const ReadRelease&) = delete;
    ReadRelease& operator=(const ReadRelease&) = delete;
    ~ReadRelease();

    void attach(ReadHolder* holder);
    void detach(ReadHolder* holder);

    // Ends every holder's read when control returns to the event loop (once, however
    // often asked meanwhile); nothing without an event loop.
    void releaseLater();
    // Ends every holder's read now.
    void releaseNow();
    // Every holder drops its prepared statements: the connection is closing.
    void dropStatements();

    std::uint64_t epoch() const { return epoch_; }
    void advance() { ++epoch_; }

private:
    std::vector<ReadHolder*> holders_;
    std::uint64_t epoch_ = 1;
    bool pending_ = false;
    // Receives the release posted for later: destroyed with this, it takes it along.
    std::unique_ptr<QObject> context_;
};

} // namespace vocalert::store
