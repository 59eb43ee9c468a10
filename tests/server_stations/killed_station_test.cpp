// A station killed while it writes, a hundred times: the server keeps only the transactions
// that committed, whole, and the killed station's write lock goes with its session, so the
// next station writes at once.
#include "tests/server_stations/stations_fixture.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

TEST_F(ServerStationsTest, AStationKilledDuringItsWritesLeavesOnlyWholeTransactions) {
    constexpr int Rows = 40; // in each of the writer's transactions
    constexpr int Rounds = 100;
    store::ReminderRecord kept = store::clearedRecord();
    kept.wordId = 1;
    store::setWordText(kept, QStringLiteral("kept"));
    ASSERT_EQ(add(kept), 0);
    const QString writerFolder = stationFolder(QStringLiteral("writer"));
    const QString nextFolder = stationFolder(QStringLiteral("next"));
    int cutOff = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        StationProcess writer;
        ASSERT_TRUE(writer.start(writerFolder, {QStringLiteral("writer"), QString::number(Rows)}));
        // Killed halfway through its first, second or third transaction, at a moment that
        // moves on from round to round towards and past that transaction's commit.
        const int batch = 1 + round % 3;
        ASSERT_TRUE(writer.waitForLine("mid " + QByteArray::number(batch)));
        QElapsedTimer spin;
        spin.start();
        while (spin.nsecsElapsed() < qint64(round % 8) * 700000) {
        }
        ASSERT_TRUE(writer.kill());

        pq::Result batches = sql("SELECT date, count(*), min(wordid), max(wordid) FROM reminder "
                                 "WHERE wordid >= 100000 GROUP BY date ORDER BY date");
        for (int row = 0; row < batches.rows(); ++row) {
            const std::int64_t number = batches.int64(row, 0).value_or(-1);
            EXPECT_EQ(number, row + 1) << "a transaction is missing before this one";
            EXPECT_EQ(batches.int64(row, 1), Rows) << "transaction " << number;
            EXPECT_EQ(batches.int64(row, 2), number * 100000) << "transaction " << number;
            EXPECT_EQ(batches.int64(row, 3), number * 100000 + Rows - 1)
                << "transaction " << number;
        }
        ASSERT_GE(batches.rows(), batch - 1) << "a committed transaction is gone";
        if (batches.rows() == batch - 1) {
            ++cutOff; // the kill landed inside the transaction
        }

        // A new station writes at once: within the program's own wait for the lock.
        StationProcess next;
        ASSERT_TRUE(next.start(nextFolder, {QStringLiteral("change"), QStringLiteral("1"),
                                            QStringLiteral("after kill %1").arg(round)}));
        ASSERT_EQ(next.waitForExit(), 0) << next.lines().join('\n').constData();

        static_cast<void>(sql("DELETE FROM reminder WHERE wordid >= 100000"));
    }
    std::printf("%d of %d kills landed inside a transaction\n", cutOff, Rounds);
    EXPECT_GT(cutOff, 0) << "no kill landed inside a transaction";
    pq::Result text = sql("SELECT convert_from(word, 'LATIN1') FROM reminder WHERE wordid = 1");
    ASSERT_EQ(text.rows(), 1);
    EXPECT_EQ(text.bytes(0, 0).trimmed(), QByteArray("after kill 99"));
}

} // namespace
