// The help file read a tick at a time, without windows: whole lines, at least 20000 bytes a
// tick, and a percentage that reports only its changes.
#include "core/error_state.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scratch_folder.h"
#include "viewer/help_file_reader.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vocalert::viewer {
namespace {

QStringList writeLines(const QString& name, int count, int width) {
    QStringList lines;
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        const QByteArray line = QByteArray::number(i).leftJustified(width, '.');
        lines << QString::fromLatin1(line.left(255)); // as the driver cuts it
        bytes += line + "\r\n";
    }
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return lines;
}

class HelpFileReaderTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
    HelpFileReader reader_;
};

TEST_F(HelpFileReaderTest, ASmallFileIsReadInTheFirstTick) {
    const QStringList lines = writeLines(QStringLiteral("readme.txt"), 12, 30);
    ASSERT_EQ(reader_.open(QStringLiteral("readme.txt")), HelpFileReader::Opened::Reading);
    EXPECT_EQ(reader_.fileSize(), 12 * 32);
    reader_.rewind();
    const HelpFileReader::Tick tick = reader_.tick();
    EXPECT_EQ(tick.lines, lines);
    EXPECT_TRUE(tick.complete);
    EXPECT_TRUE(tick.percentChanged);
    EXPECT_EQ(reader_.percentDone(), 100);
    EXPECT_EQ(reader_.progressValue(), 100);
    EXPECT_EQ(reader_.bytesRead(), reader_.fileSize());
}

TEST_F(HelpFileReaderTest, ALargeFileTakesWholeLinesOfAtLeast20000BytesATick) {
    // 3 MB in lines of 1000 bytes and their line ends.
    const QStringList lines = writeLines(QStringLiteral("readme.txt"), 3000, 998);
    ASSERT_EQ(reader_.open(QStringLiteral("readme.txt")), HelpFileReader::Opened::Reading);
    reader_.rewind();
    QStringList all;
    std::vector<int> shownPercentages;
    int ticks = 0;
    for (;;) {
        const qint64 before = reader_.bytesRead();
        const HelpFileReader::Tick tick = reader_.tick();
        ++ticks;
        all += tick.lines;
        if (tick.percentChanged) {
            shownPercentages.push_back(reader_.progressValue());
        }
        if (tick.complete) {
            break;
        }
        // 20 whole lines of 1000 bytes reach 20000: no tick stops within a line.
        EXPECT_EQ(reader_.bytesRead() - before, 20000);
        EXPECT_EQ(tick.lines.size(), 20);
        ASSERT_LT(ticks, 1000);
    }
    EXPECT_EQ(all, lines);
    EXPECT_EQ(ticks, 151) << "150 full ticks, and one that finds the end";
    // Each whole percentage that was reached is reported once, in order, ending at 100.
    ASSERT_FALSE(shownPercentages.empty());
    for (std::size_t i = 1; i < shownPercentages.size(); ++i) {
        EXPECT_LT(shownPercentages[i - 1], shownPercentages[i]);
    }
    EXPECT_EQ(shownPercentages.back(), 100);
    // 20000 bytes of 3,000,000 are 0.67 %: the bar first moves at the second tick.
    EXPECT_EQ(shownPercentages.front(), 1);
    EXPECT_EQ(shownPercentages.size(), 100u);
}

TEST_F(HelpFileReaderTest, ATickWithoutANewWholePercentageReportsNoChange) {
    // 10 MB: a tick of 20000 bytes moves the percentage by 0.2.
    writeLines(QStringLiteral("big.txt"), 10000, 998);
    ASSERT_EQ(reader_.open(QStringLiteral("big.txt")), HelpFileReader::Opened::Reading);
    reader_.rewind();
    std::vector<bool> changed;
    for (int i = 0; i < 10; ++i) {
        changed.push_back(reader_.tick().percentChanged);
    }
    // 20000, 40000, ... bytes of 10,000,000: 0.2 %, 0.4 %, ..., 2 %.
    EXPECT_EQ(changed, (std::vector<bool>{false, false, false, false, true, false, false, false,
                                          false, true}));
    EXPECT_EQ(reader_.progressValue(), 2);
}

TEST_F(HelpFileReaderTest, OpenFailuresAndEmptyFiles) {
    EXPECT_EQ(reader_.open(QStringLiteral("readme.txt")), HelpFileReader::Opened::Failed);
    EXPECT_TRUE(core::errorIs(core::ErrorCode::FileNotFound));
    QFile(QStringLiteral("empty.txt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(reader_.open(QStringLiteral("empty.txt")), HelpFileReader::Opened::Empty);
}

TEST(PercentCompletedText, IsRightAlignedInThreePlaces) {
    EXPECT_EQ(percentCompletedText(0), QStringLiteral("  0% Completed"));
    EXPECT_EQ(percentCompletedText(7), QStringLiteral("  7% Completed"));
    EXPECT_EQ(percentCompletedText(42), QStringLiteral(" 42% Completed"));
    EXPECT_EQ(percentCompletedText(100), QStringLiteral("100% Completed"));
}

} // namespace
} // namespace vocalert::viewer
