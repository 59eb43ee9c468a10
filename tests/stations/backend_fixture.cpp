/*
 * Runs the same tests against a store in a file and one in a PostgreSQL database, chosen by the
 * test parameter. SetUp makes the database if needed, builds the store, hands it to `thread` and
 * opens it; the add, read and walk helpers then work through that thread. TearDown closes the
 * store before the database is dropped.
 */
#include "tests/stations/backend_fixture.h"

#include "core/error_state.h"
#include "pq/connection.h"
#include "stations/server_store.h"
#include "store/lock_wait.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/pg_server.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>

namespace vocalert::testing {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend.
void PrintTo(Backend backend, std::ostream* os) {
    *os << (backend == Backend::File ? "File" : "Server");
}

namespace {

// Returns void because ASSERT_TRUE can stand only in such a function; the caller passes in the
// connection to open.
void superuser(pq::Connection& connection) {
    const pq::ConnectStatus status = connection.open(pgSuperuserConninfo());
    ASSERT_TRUE(status.ok) << qPrintable(status.message);
}

} // namespace

void BackendTest::SetUp() {
    if (GetParam() == Backend::Server) {
        // Must come before make(), which reads the database's conninfo.
        ASSERT_TRUE(database_.make("reminders"));
    }
    store_ = make();
    store::handStore(thread, *store_);
    const store::Status opened = openMaking(*store_);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().driverText);
}

void BackendTest::TearDown() {
    // Null when SetUp stopped before make(), as when the database could not be made.
    if (store_) {
        store_->close();
    }
    // Comes after close() because PostgreSQL refuses a plain drop while sessions are connected.
    database_.drop();
}

std::unique_ptr<store::ReminderBackend> BackendTest::make() {
    if (GetParam() == Backend::File) {
        return std::make_unique<store::ReminderStore>();
    }
    return std::make_unique<stations::ServerStore>(QString::fromUtf8(database_.conninfo()));
}

// Only FileNotFound leads to create() and a second open(); any other error goes back to the caller
// unchanged.
store::Status BackendTest::openMaking(store::ReminderBackend& store) {
    store::Status opened = store.open();
    if (opened.is(core::ErrorCode::FileNotFound)) {
        const store::Status created = store.create();
        if (!created.ok()) {
            return created;
        }
        opened = store.open();
    }
    if (!opened.ok()) {
        return opened;
    }
    // The file's first opening in a run checks it in the background; writes wait for it.
    if (!spinUntil([&] { return !store.checking() || store.checkEnded(); }, 60000)) {
        ADD_FAILURE() << "the check did not end";
    }
    if (store.checkEnded()) {
        const store::Status verdict = store.checkVerdict();
        // The verdict is handed back to the store as well as returned, so a failed check also
        // fails the opening.
        store.checkSettled(verdict.ok());
        return verdict;
    }
    return {};
}

// The caller owns this second store and must close it: TearDown closes only `store_`, and `thread`
// keeps using that one.
std::unique_ptr<store::ReminderBackend> BackendTest::openAnother() {
    std::unique_ptr<store::ReminderBackend> other = make();
    const store::Status opened = openMaking(*other);
    EXPECT_TRUE(opened.ok()) << qPrintable(opened.error().driverText);
    return other;
}

int BackendTest::add(std::uint32_t id, const QString& text, std::int32_t date, std::int32_t time,
                     core::Thread* on) {
    return addReminder(on != nullptr ? *on : thread, id, text, date, time, 1);
}

bool BackendTest::readById(std::uint32_t id, core::Thread* on) {
    return readReminderById(on != nullptr ? *on : thread, id);
}

std::vector<std::uint32_t> BackendTest::idsForwards(std::optional<store::ReminderKey> key) {
    store::ReminderFile file(thread);
    if (key) {
        file.setToStart(*key);
    } else {
        file.setToStart();
    }
    std::vector<std::uint32_t> ids;
    store::Status read = file.next();
    for (; read.ok(); read = file.next()) {
        ids.push_back(file.record().wordId);
    }
    // The walk stops at the first read that is not ok; a code other than 33 fails the test, so an
    // error cannot pass for a short list.
    EXPECT_EQ(read.code(), 33) << qPrintable(read.error().driverText);
    return ids;
}

std::vector<std::uint32_t> BackendTest::idsBackwards(std::optional<store::ReminderKey> key) {
    store::ReminderFile file(thread);
    if (key) {
        file.setToEnd(*key);
    } else {
        file.setToEnd();
    }
    std::vector<std::uint32_t> ids;
    store::Status read = file.previous();
    for (; read.ok(); read = file.previous()) {
        ids.push_back(file.record().wordId);
    }
    EXPECT_EQ(read.code(), 33) << qPrintable(read.error().driverText);
    return ids;
}

void BackendTest::dropServerSessions() {
    pq::Connection admin;
    superuser(admin);
    pq::Result ended =
        admin.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1",
                   pq::Params().text(database_.name()));
    ASSERT_TRUE(ended.isOk()) << qPrintable(ended.message());
    // pg_terminate_backend only signals a session, so wait until none is left. The count includes
    // the asking session, so `admin` must be connected to another database for it to reach 0.
    ASSERT_TRUE(spinUntil(
        [&] {
            pq::Result left = admin.exec("SELECT count(*) FROM pg_stat_activity WHERE datname = $1",
                                         pq::Params().text(database_.name()));
            return left.isOk() && left.int64(0, 0) == 0;
        },
        30000));
}

} // namespace vocalert::testing
