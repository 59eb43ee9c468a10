// A reminder's recurrence rule changed alone, as the Change form saves it (the record as it
// was, the rule in the same transaction): a station watching the server is told, so that
// its list shows the reminder's sign at once, though no record changed.
#include "core/date_time.h"
#include "editor/guarded_update.h"
#include "store/reminder_file.h"
#include "store/side_tables.h"
#include "store/store_context.h"
#include "tests/server_stations/stations_fixture.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/run_task.h"

#include <QDateTime>

#include <cstdio>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

constexpr std::uint32_t Id = 31;

class RuleChangeWatch : public ServerStationsTest {
protected:
    // The reminder read again with change detection armed, as the list does before the form.
    void readForChange() {
        store::ReminderFile file(thread);
        file.clear();
        file.record().wordId = Id;
        file.setAtBuffer(store::ReminderKey::Key1);
        ASSERT_TRUE(file.next().ok());
        const store::Position position = file.position(store::ReminderKey::Key2);
        file.watch();
        ASSERT_TRUE(file.reget(position).ok());
    }

    // Saves the rule change as the Change form does; how long the watcher took to see it.
    void saveAndSee(StationProcess& watcher, const std::function<store::Status()>& ruleWrite,
                    const char* what) {
        readForChange();
        ASSERT_EQ(runTaskFor(editor::GuardedUpdateReminder(thread, ruleWrite)), 0);
        const qint64 wrote = QDateTime::currentMSecsSinceEpoch();
        QByteArray line;
        ASSERT_TRUE(watcher.waitForLine("changed", StationWaitMs, &line)) << what;
        std::printf("%s: seen %lld ms after its commit\n", what, line.mid(8).toLongLong() - wrote);
    }
};

TEST_F(RuleChangeWatch, ARuleWrittenOrRemovedAloneShowsAtAWatchingStation) {
    store::ReminderRecord record = store::clearedRecord();
    record.wordId = Id;
    store::setWordText(record, QStringLiteral("bins out"));
    record.date = core::dayNumber(QDate(2027, 1, 7));
    record.time = core::timeValue(QTime(19, 0));
    ASSERT_EQ(add(record), 0);
    StationProcess watcher;
    ASSERT_TRUE(watcher.start(stationFolder(QStringLiteral("watcher")),
                              {QStringLiteral("watch"), QStringLiteral("600000")}));
    ASSERT_TRUE(watcher.waitForLine("watching"));

    const store::Recurrence rule{.wordId = Id,
                                 .rule = "FREQ=WEEKLY;BYDAY=MO,TH",
                                 .startDate = record.date,
                                 .startTime = record.time};
    saveAndSee(
        watcher, [&] { return store::writeRecurrence(store::storeOf(thread), rule); },
        "rule written");
    EXPECT_EQ(sql("SELECT convert_from(rule, 'UTF8') FROM reminder_recurrence WHERE wordid = " +
                  QByteArray::number(Id))
                  .bytes(0, 0),
              QByteArray("FREQ=WEEKLY;BYDAY=MO,TH"));

    saveAndSee(
        watcher, [&] { return store::removeRecurrence(store::storeOf(thread), Id); },
        "rule removed");
    EXPECT_EQ(sql("SELECT count(*) FROM reminder_recurrence").bytes(0, 0), QByteArray("0"));
}

} // namespace
