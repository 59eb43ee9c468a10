// The station's changes to one reminder: a new text through the program's driver, and a
// write of the reminder's own values over it straight through SQLite.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/direct_file.h"
#include "tests/support/station/station_commands.h"

#include "core/thread.h"
#include "shell/program_store.h"
#include "store/reminder_file.h"
#include "store/store_context.h"

#include <sqlite3.h>

#include <cstdio>

namespace vocalert::testing::station {

int changeText(std::uint32_t wordId, const QString& text) {
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    store::ReminderFile file(thread);
    file.clear();
    file.record().wordId = wordId;
    file.setAtBuffer(store::ReminderKey::Key1);
    const store::Status read = file.next();
    if (!read.ok()) {
        return failed("read", read.error());
    }
    if (file.record().wordId != wordId) {
        return failed("read", store::Status(core::ErrorCode::NoRecord).error());
    }
    store::setWordText(file.record(), text);
    const store::Status put = finishWith(file.put());
    return put.ok() ? Succeeded : failed("put", put.error());
}

int rewrite(std::uint32_t wordId) {
    // Straight through SQLite, so that the row is really written again.
    DirectFile file(2000);
    const int rc =
        file.exec("UPDATE reminder SET word = word, date = date, time = time WHERE wordid = " +
                  QByteArray::number(wordId));
    if (rc != SQLITE_OK || file.changes() != 1) {
        std::printf("failed rewrite: %d\n", rc);
        return Failed;
    }
    return Succeeded;
}

} // namespace vocalert::testing::station
