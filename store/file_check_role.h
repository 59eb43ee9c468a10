#pragma once
// A store's file-check role: the check of the file at its first opening in a run, and how
// the opening settles what it found.

#include "store/status.h"

#include <cstdint>

namespace vocalert::store {

class FileCheckRole {
public:
    virtual ~FileCheckRole() = default;

    virtual bool checking() const = 0;
    virtual bool checkEnded() const = 0;
    virtual Status checkVerdict() = 0;
    virtual void checkSettled(bool sound) = 0;
    virtual std::uint64_t checkSerial() const = 0;

protected:
    FileCheckRole() = default;
    FileCheckRole(const FileCheckRole&) = default;
    FileCheckRole& operator=(const FileCheckRole&) = default;
};

} // namespace vocalert::store
