#pragma once
// The check of every page and key of the open file (store/background_check.h runs it on a
// thread of its own), and what it found: while it runs, and until the opening has settled
// what it found, no transaction begins; a file not settled as sound takes no writes until
// it is closed. Once it has found a file sound, later opens in this run trust the file.

#include "store/reminder_schema.h"
#include "store/status.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

class QTimer;

namespace vocalert::store {

class BackgroundCheck;

// A file as the system knows it: where it is and which file is there (a file copied
// over another is another file).
struct FileIdentity {
    QString path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator<(const FileIdentity& other) const {
        return std::tie(path, device, inode) < std::tie(other.path, other.device, other.inode);
    }
};

class FullCheck {
public:
    FullCheck();
    FullCheck(const FullCheck&) = delete;
    FullCheck& operator=(const FullCheck&) = delete;
    ~FullCheck();

    // Whether an opening of this file must check it in full (nothing known of it, or
    // not found sound yet in this run).
    bool needed(const std::optional<FileIdentity>& identity) const;
    // The file's keys were rebuilt: it is checked in full again.
    void forget(const FileIdentity& identity);

    // Starts the check of REMINDER (stopping one that runs), shown in the frame.
    void start(const std::optional<FileIdentity>& identity);
    // The file is closing: a check that runs is stopped, and what was found forgotten.
    void closed();

    bool checking() const { return checking_; }
    bool ended() const { return verdict_.has_value(); }
    std::uint64_t serial() const { return serial_; }
    // What the ended check found (90 as a lock when it has not ended).
    Status verdict() const;
    void settled(bool sound);
    // Why a transaction must not begin now (a lock while checking, SQLite's "malformed"
    // once found unsound); success when it may.
    Status writeRefusal() const;

private:
    void finished();
    void stop();

    std::set<FileIdentity> soundFiles_; // files the full check found sound in this run
    std::unique_ptr<BackgroundCheck> check_;
    std::optional<FileIdentity> identity_;
    std::optional<schema::Check> verdict_;
    bool checking_ = false;
    bool unsound_ = false; // settled as not sound
    std::uint64_t serial_ = 0;
    std::unique_ptr<QTimer> progress_; // shows the check's progress in the frame
};

} // namespace vocalert::store
