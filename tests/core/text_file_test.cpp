// The text-file driver on real files in a scratch folder: what a line is, what it counts,
// and the errors it leaves.
#include "core/error_state.h"
#include "core/text_file.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace vocalert::core {
namespace {

// Names are relative, so the file lands in the current directory. A failed ASSERT leaves only this
// helper, and the calling test runs on. The QFile closes when it goes out of scope, which flushes
// the bytes before a TextFile opens the same name.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct ReadAll {
    QStringList lines;
    std::vector<qint64> bytes;
};

// Reads on from wherever the file stands. The loop stops at the first failed next(), whatever the
// reason, so a caller that must tell the end of the file from a read error checks the error state
// afterwards.
ReadAll readAll(TextFile& file) {
    ReadAll all;
    while (file.next()) {
        all.lines << file.line();
        all.bytes.push_back(file.lineBytes());
    }
    return all;
}

// One file and what reading it must give. The content is raw bytes, the lines are decoded text
// without their line ends, and bytes holds what each line takes up in the file, so the two lists
// run in parallel.
struct LineCase {
    const char* name;
    QByteArray content;
    QStringList lines;
    std::vector<qint64> bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of a dump of the struct.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFileLines : public ::testing::TestWithParam<LineCase> {
protected:
    testing::ScratchFolder folder_;
};

TEST_P(TextFileLines, ReadsLinesAsShownAndCountsTheirBytesInTheFile) {
    const LineCase& c = GetParam();
    writeFile(QStringLiteral("lines.txt"), c.content);
    TextFile file;
    ASSERT_TRUE(file.open(QStringLiteral("lines.txt")));
    // The size is that of the raw bytes, before any decoding, tab expansion or cutting.
    EXPECT_EQ(file.size(), c.content.size());
    const ReadAll all = readAll(file);
    EXPECT_EQ(all.lines, c.lines);
    EXPECT_EQ(all.bytes, c.bytes);
    // readAll() stops on any failure; this check shows that it was the end that stopped it.
    EXPECT_TRUE(errorIs(ErrorCode::NoRecord)) << "the end of the file is reported as an error";
    qint64 total = 0;
    for (qint64 n : all.bytes) {
        total += n;
    }
    // Line ends, and the skipped rest of a long line, must be counted with their line. For the
    // 300-character line that is 301 + 5 = 306.
    EXPECT_EQ(total, file.size()) << "the lines' bytes add up to the file";
}

// The longest text a line yields, shared by the cases whose lines of x are cut.
const QString x255(255, u'x');

// The byte counts include the line end: "one\r\n" is 5, an unended "two" is 3. A tab fills up to
// the next multiple of eight: "ab" gets 6 spaces, while "12345678" already stands on a stop and
// gets 8. After 250 characters a tab reaches column 256, so the cut at 255 leaves 5 spaces and
// drops "yz", yet all 254 bytes count. The cut goes by characters and not bytes: 300 two-byte
// characters give 255 of them and 601 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileLines,
    ::testing::Values(
        LineCase{"UnixLineEnds", "one\ntwo\n", {"one", "two"}, {4, 4}},
        LineCase{"WindowsLineEnds", "one\r\ntwo\r\n", {"one", "two"}, {5, 5}},
        LineCase{"LastLineWithoutEnd", "one\ntwo", {"one", "two"}, {4, 3}},
        LineCase{"LastLineEndsInCarriageReturn", "one\r", {"one"}, {4}},
        LineCase{"CarriageReturnInsideALineStays", "a\rb\n", {"a\rb"}, {4}},
        LineCase{"EmptyLines", "\n\r\n\n", {"", "", ""}, {1, 2, 1}},
        LineCase{"TabsToTheNextStopOfEight",
                 "\tx\nab\tc\n12345678\ty\n",
                 {"        x", "ab      c", "12345678        y"},
                 {3, 5, 11}},
        LineCase{"LongLineCutAndItsRestSkipped",
                 QByteArray(300, 'x') + "\nnext\n",
                 {x255, "next"},
                 {301, 5}},
        LineCase{"LineOf256WithCarriageReturn", QByteArray(256, 'x') + "\r\n", {x255}, {258}},
        LineCase{"TabsExpandedBeforeTheCut",
                 QByteArray(250, 'x') + "\tyz\n",
                 {QString(250, u'x') + QString(5, u' ')},
                 {254}},
        LineCase{"LineLongerThanTheReadAheadBuffer",
                 QByteArray(70000, 'x') + "\nend",
                 {x255, "end"},
                 {70001, 3}},
        LineCase{"Windows1252BytesAreTheirCharacters",
                 "\x80 caf\xe9 \x93q\x94\n",
                 {QStringLiteral("\u20ac caf\u00e9 \u201cq\u201d")},
                 {11}},
        LineCase{"MarkupIsPlainText", "<b>&amp;</b>\n", {"<b>&amp;</b>"}, {13}},
        // A file that is UTF-8 throughout is read as UTF-8; one byte that is not keeps the
        // whole file, its UTF-8 lines too, in Windows-1252.
        LineCase{"Utf8FileIsUtf8",
                 "caf\xc3\xa9 \xe2\x82\xac\nna\xc3\xafve \xf0\x9f\x94\x94\n",
                 {QStringLiteral("caf\u00e9 \u20ac"), QStringLiteral("na\u00efve \U0001F514")},
                 {10, 12}},
        LineCase{"OneByteThatIsNotUtf8KeepsWindows1252",
                 "caf\xc3\xa9\ncaf\xe9\n",
                 {QStringLiteral("caf\u00c3\u00a9"), QStringLiteral("caf\u00e9")},
                 {6, 5}},
        LineCase{"OverlongFormIsNotUtf8", "\xc0\xaf\n", {QStringLiteral("\u00c0\u00af")}, {3}},
        LineCase{"SequenceCutAtTheEndIsNotUtf8",
                 "caf\xc3\xa9\n\xe2\x82",
                 {QStringLiteral("caf\u00c3\u00a9"), QStringLiteral("\u00e2\u201a")},
                 {6, 2}},
        LineCase{"LongUtf8LineIsCutAt255Characters",
                 QByteArray(300 * 2, 'x').replace("xx", "\xc3\xa9") + "\nend\n",
                 {QString(255, QChar(0xe9)), "end"},
                 {601, 4}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

class TextFileTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
};

// The failed read must not clear or replace the text of the last good line, and asking again must
// give the same error and not start over.
TEST_F(TextFileTest, AtTheEndTheLastLineStaysAndEveryFurtherReadFails) {
    writeFile(QStringLiteral("a.txt"), "first\nlast\n");
    TextFile file;
    ASSERT_TRUE(file.open(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.next());
    ASSERT_TRUE(file.next());
    EXPECT_FALSE(file.next());
    EXPECT_EQ(errorCode(), 33);
    EXPECT_EQ(file.line(), QStringLiteral("last"));
    EXPECT_FALSE(file.next());
    EXPECT_EQ(errorCode(), 33);
}

// Two of three lines are read first, so a rewind that kept the old place would give only "third".
TEST_F(TextFileTest, RewindStartsAgainWithTheFirstLine) {
    writeFile(QStringLiteral("a.txt"), "first\nsecond\nthird\n");
    TextFile file;
    ASSERT_TRUE(file.open(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.next());
    ASSERT_TRUE(file.next());
    ASSERT_TRUE(file.rewind());
    EXPECT_EQ(readAll(file).lines, (QStringList{"first", "second", "third"}));
}

// Each handle needs its own place in the file and its own current line; anything shared would make
// lines go missing from one list or turn up in the other.
TEST_F(TextFileTest, TwoHandlesOfOneFileReadIndependently) {
    QByteArray content;
    for (int i = 1; i <= 5000; ++i) {
        content += "line " + QByteArray::number(i) + "\n";
    }
    writeFile(QStringLiteral("a.txt"), content);
    TextFile one;
    TextFile two;
    ASSERT_TRUE(one.open(QStringLiteral("a.txt")));
    ASSERT_TRUE(two.open(QStringLiteral("a.txt")));
    QStringList fromOne;
    QStringList fromTwo;
    // Taking turns, as two viewers loading at once do.
    bool moreOne = true;
    bool moreTwo = true;
    while (moreOne || moreTwo) {
        // The flag is tested before the read, so a handle that has reached its end is not read
        // again while the other one finishes.
        if (moreOne && (moreOne = one.next())) {
            fromOne << one.line();
        }
        if (moreTwo && (moreTwo = two.next())) {
            fromTwo << two.line();
        }
    }
    // Fatal on purpose: back() below needs a list that is not empty.
    ASSERT_EQ(fromOne.size(), 5000);
    EXPECT_EQ(fromOne, fromTwo);
    EXPECT_EQ(fromOne.back(), QStringLiteral("line 5000"));
}

// A failed open leaves the object closed but still usable: next() on it returns false.
TEST_F(TextFileTest, MissingFileIsFileNotFound) {
    TextFile file;
    EXPECT_FALSE(file.open(QStringLiteral("readme.txt")));
    EXPECT_TRUE(errorIs(ErrorCode::FileNotFound));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.next());
}

TEST_F(TextFileTest, UnreadableFileIsAccessDenied) {
    // Permission bits do not hold root back, so the open would succeed and the test would fail for
    // no fault of the driver.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    writeFile(QStringLiteral("a.txt"), "secret\n");
    ASSERT_TRUE(QFile::setPermissions(QStringLiteral("a.txt"), QFileDevice::WriteOwner));
    TextFile file;
    EXPECT_FALSE(file.open(QStringLiteral("a.txt")));
    EXPECT_TRUE(errorIs(ErrorCode::AccessDenied));
}

// A folder is neither missing nor forbidden, so the open ends in the general driver error, which
// must carry a text of its own.
TEST_F(TextFileTest, AFolderOfThatNameIsTheSystemsError) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("readme.txt")));
    TextFile file;
    EXPECT_FALSE(file.open(QStringLiteral("readme.txt")));
    EXPECT_TRUE(errorIs(ErrorCode::DriverError));
    EXPECT_FALSE(currentError().driverText.isEmpty());
}

// Opening an empty file succeeds. The lack of a record shows only at the first next().
TEST_F(TextFileTest, EmptyFileHasSizeZeroAndNoLine) {
    writeFile(QStringLiteral("a.txt"), "");
    TextFile file;
    ASSERT_TRUE(file.open(QStringLiteral("a.txt")));
    EXPECT_EQ(file.size(), 0);
    EXPECT_FALSE(file.next());
    EXPECT_TRUE(errorIs(ErrorCode::NoRecord));
}

} // namespace
} // namespace vocalert::core
