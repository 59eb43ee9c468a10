// Values that travel as parameters come back unchanged, in either result format and through
// plain and prepared statements alike.
#include "tests/pq/pq_fixture.h"

#include "pq/format.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>

namespace vocalert::testing {
namespace {

// One way to run the same query: the format asked for the result, and whether the statement is
// prepared first. The four cases below cover each pairing of the two.
struct RoundTripCase {
    const char* name;
    pq::Format format;
    bool prepared;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the
// struct's raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundTrip : public PqTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Every byte value, NUL and the high half among them.
QByteArray everyByte() {
    QByteArray bytes;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
    // not end. Values above 127 keep their bit pattern in a char, so 200 becomes the byte 0xC8
    // whether char is signed or not.
    for (int b = 0; b < 256; ++b) {
        bytes.append(char(b));
    }
    return bytes;
}

TEST_P(RoundTrip, ValuesComeBackUnchanged) {
    const RoundTripCase& c = GetParam();
    pq::Connection connection;
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(connection));
    constexpr std::int64_t low = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int64_t>::max();
    constexpr std::int32_t low32 = std::numeric_limits<std::int32_t>::min();
    // Quotes and a statement's end in a text value stay text.
    const QByteArray sneaky = "O'Brien'); DROP TABLE x; --\\";
    // Parameter $n comes back in column n - 1, so $5 is read as column 4. The casts fix each
    // column's type.
    const QByteArray sql = "SELECT $1::bytea, $2::int8, $3::int8, $4::int4, $5::bytea, $6::text, "
                           "$7::bytea, $8::int8";
    // The order of these calls gives the parameters their numbers, so it has to match the casts
    // above. The last value is handed over as text although its cast is int8, and must come back
    // as the number -17.
    const pq::Params params = pq::Params()
                                  .bytes(everyByte())
                                  .int64(low)
                                  .int64(high)
                                  .int32(low32)
                                  .null()
                                  .text(sneaky)
                                  .bytes(QByteArray())
                                  .text("-17");
    const pq::Result result = c.prepared
                                  ? connection.execPrepared("round_trip", sql, params, c.format)
                                  : connection.exec(sql, params, c.format);
    ASSERT_TRUE(result.hasTuples()) << result.message().toStdString();
    ASSERT_EQ(result.rows(), 1);
    ASSERT_EQ(result.columns(), 8);
    EXPECT_EQ(result.bytes(0, 0), everyByte());
    EXPECT_EQ(result.int64(0, 1), low);
    EXPECT_EQ(result.int64(0, 2), high);
    // Cutting the largest int64 down to 32 bits would give -1, so the read must yield no value
    // instead.
    EXPECT_EQ(result.int32(0, 2), std::nullopt); // out of int32's range
    EXPECT_EQ(result.int32(0, 3), low32);
    EXPECT_TRUE(result.isNull(0, 4));
    // A NULL read as a number gives no value, which keeps it apart from a stored 0.
    EXPECT_EQ(result.int64(0, 4), std::nullopt);
    EXPECT_FALSE(result.isNull(0, 5));
    EXPECT_EQ(result.bytes(0, 5), sneaky);
    EXPECT_FALSE(result.isNull(0, 6)); // empty is not NULL
    // QByteArray compares null and empty as equal, so this line alone would also accept a NULL;
    // the isNull check before it makes the difference.
    EXPECT_EQ(result.bytes(0, 6), QByteArray());
    EXPECT_EQ(result.int64(0, 7), -17);
    EXPECT_EQ(result.int64(0, 0), std::nullopt); // bytes are no number
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Pq, RoundTrip,
                         ::testing::Values(RoundTripCase{"Text", pq::Format::Text, false},
                                           RoundTripCase{"Binary", pq::Format::Binary, false},
                                           RoundTripCase{"PreparedText", pq::Format::Text, true},
                                           RoundTripCase{"PreparedBinary", pq::Format::Binary,
                                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PqTest, RowsOfATableAreCountedAndRead) {
    pq::Connection connection;
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(connection));
    // A temporary table belongs to its session, so every statement here has to use this
    // connection, and the table goes when the session ends.
    ASSERT_TRUE(connection.exec("CREATE TEMP TABLE note (id int8 PRIMARY KEY, body bytea)").isOk());
    // Row id holds id bytes of 0xE9, which is not valid UTF-8 by itself, so the body must travel
    // as raw bytes. The name "add" comes with the same SQL on each turn.
    for (std::int64_t id = 1; id <= 3; ++id) {
        const pq::Result added =
            connection.execPrepared("add", "INSERT INTO note VALUES ($1, $2)",
                                    pq::Params().int64(id).bytes(QByteArray(int(id), '\xe9')));
        ASSERT_TRUE(added.isCommandOk()) << added.message().toStdString();
        EXPECT_EQ(added.affectedRows(), 1);
    }
    const pq::Result changed =
        connection.exec("UPDATE note SET body = NULL WHERE id >= $1", pq::Params().int64(2));
    ASSERT_TRUE(changed.isCommandOk()) << changed.message().toStdString();
    // Ids 2 and 3 match, while row 1 keeps its one-byte body for the check below.
    EXPECT_EQ(changed.affectedRows(), 2);
    // The checks below go by row index, and without ORDER BY the server promises no order, least
    // of all after an update.
    const pq::Result rows =
        connection.exec("SELECT id, body FROM note ORDER BY id", {}, pq::Format::Binary);
    ASSERT_TRUE(rows.hasTuples()) << rows.message().toStdString();
    ASSERT_EQ(rows.rows(), 3);
    EXPECT_EQ(rows.int64(0, 0), 1);
    EXPECT_EQ(rows.bytes(0, 1), QByteArray(1, '\xe9'));
    EXPECT_EQ(rows.int64(2, 0), 3);
    EXPECT_TRUE(rows.isNull(2, 1));
    EXPECT_TRUE(rows.isNull(3, 0)); // past the last row
}

} // namespace
} // namespace vocalert::testing
