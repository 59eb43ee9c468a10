// What the frame's status bar says about a recording: seconds and a loudness bar while it
// runs, and what it came to.
#include "editor/recording_meter.h"

#include <gtest/gtest.h>

using vocalert::editor::recordingFullText;
using vocalert::editor::recordingProgressText;
using vocalert::editor::recordingResultText;

namespace {

struct LevelRow {
    const char* name;
    double level;
    int lit;
};

class LoudnessBar : public ::testing::TestWithParam<LevelRow> {};

} // namespace

TEST_P(LoudnessBar, LightsCellsOnALoudnessScale) {
    const QString text = recordingProgressText(2345, GetParam().level);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Rec 2.3 s "))) << text.toStdString();
    const QString bar = text.mid(10);
    ASSERT_EQ(bar.size(), 8);
    EXPECT_EQ(bar.count(QChar(0x25AE)), GetParam().lit) << text.toStdString();
    EXPECT_EQ(bar.count(QChar(0x25AF)), 8 - GetParam().lit);
    EXPECT_TRUE(bar.startsWith(QString(GetParam().lit, QChar(0x25AE))));
}

// Speech lights about half; what an off microphone brings (within 4 steps of silence in
// 8-bit sound) two at most.
INSTANTIATE_TEST_SUITE_P(Levels, LoudnessBar,
                         ::testing::Values(LevelRow{"Silence", 0.0, 0},
                                           LevelRow{"OneStep", 1.0 / 128, 0},
                                           LevelRow{"FourSteps", 4.0 / 128, 2},
                                           LevelRow{"Speech", 0.1, 4}, LevelRow{"Half", 0.5, 7},
                                           LevelRow{"FullScale", 1.0, 8},
                                           LevelRow{"AboveFullScale", 1.5, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingResult, SaysHowLongOrThatItWasSilent) {
    EXPECT_EQ(recordingResultText(3049, false), QStringLiteral("Recorded 3.0 s"));
    EXPECT_EQ(recordingResultText(3049, true), QStringLiteral("Silent: check the mic"));
    EXPECT_EQ(recordingFullText(10000), QStringLiteral("10.0 s: press Stop"));
}
