#pragma once
// A store of reminders of either kind, opened (made when missing) for each test: the
// reminder file in a scratch folder, or the reminders in a database of their own on the
// private server. More stores on the same reminders stand for other stations.

#include "core/thread.h"
#include "store/reminder_backend.h"
#include "store/store_context.h"
#include "tests/support/pg_test_database.h"
#include "tests/support/scratch_folder.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace vocalert::testing {

enum class Backend { File, Server };
void PrintTo(Backend backend, std::ostream* os);

class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Another store on the same reminders (another station), open.
    std::unique_ptr<store::ReminderBackend> openAnother();
    // Opens a store as the shell's opening does: made when missing, the file's check
    // waited for.
    static store::Status openMaking(store::ReminderBackend& store);

    // Adds a reminder through `on`'s buffer (the test's thread by default) in the store
    // handed to it; returns the runtime error code.
    int add(std::uint32_t id, const QString& text, std::int32_t date = 0, std::int32_t time = 0,
            core::Thread* on = nullptr);
    bool readById(std::uint32_t id, core::Thread* on = nullptr);
    std::vector<std::uint32_t> idsForwards(std::optional<store::ReminderKey> key);
    std::vector<std::uint32_t> idsBackwards(std::optional<store::ReminderKey> key);

    // Server only: ends the session of the test's store as an administrator would.
    void dropServerSessions();

    ScratchFolder folder;
    std::unique_ptr<store::ReminderBackend> store_;
    // Declared after the store: the thread's cursors read through it to their end.
    core::Thread thread{1, 0};

private:
    std::unique_ptr<store::ReminderBackend> make();
    PgTestDatabase database_; // the server's database of this test
};

} // namespace vocalert::testing
