// The wave files the tests make on the spot (tests/support/kit): libsndfile, which the
// program reads wave files with, reads each layout back as written.

#include "tests/support/kit/wave_file.h"
#include "tests/support/scratch_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using vocalert::testing::PcmLayout;
using vocalert::testing::ScratchFolder;

namespace {

struct LayoutRow {
    const char* name;
    PcmLayout layout;
    int sndfileFormat;
    double step; // one step of the sample format, in -1..1
};

void PrintTo(const LayoutRow& row, std::ostream* os) {
    *os << row.name;
}

class KnownWaveFiles : public ::testing::TestWithParam<LayoutRow> {
protected:
    ScratchFolder folder;
};

TEST_P(KnownWaveFiles, ReadBackInTheirLayoutWithTheSamplesWritten) {
    const LayoutRow& row = GetParam();
    // A quarter second of a sine that reaches past full scale (clipped there), then
    // silence.
    std::vector<double> samples;
    const int count = row.layout.samplesPerSecond / 4;
    for (int i = 0; i < count; ++i) {
        samples.push_back(1.2 *
                          std::sin(2 * std::numbers::pi * 440 * i / row.layout.samplesPerSecond));
    }
    samples.insert(samples.end(), 100, 0.0);
    const QString path = folder.file(QStringLiteral("known.wav"));
    ASSERT_TRUE(vocalert::testing::writePcmWave(path, samples, row.layout));

    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, row.sndfileFormat);
    EXPECT_EQ(info.channels, row.layout.channels);
    EXPECT_EQ(info.samplerate, row.layout.samplesPerSecond);
    ASSERT_EQ(info.frames, sf_count_t(samples.size()));
    std::vector<double> frames(samples.size() * std::size_t(info.channels));
    EXPECT_EQ(sf_readf_double(file, frames.data(), info.frames), info.frames);
    sf_close(file);
    // libsndfile reads full scale as 128 or 32768 steps, the writer puts it at 127 or 32767:
    // a sample read back lies within two steps of the one written.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double expected = std::clamp(samples[i], -1.0, 1.0);
        for (int channel = 0; channel < info.channels; ++channel) {
            const double got = frames[i * std::size_t(info.channels) + std::size_t(channel)];
            ASSERT_NEAR(got, expected, 2 * row.step) << "frame " << i << ", channel " << channel;
        }
    }
}

TEST(KnownWaveFile, AnotherSampleSizeIsNotWritten) {
    ScratchFolder folder;
    const QString path = folder.file(QStringLiteral("known.wav"));
    EXPECT_FALSE(vocalert::testing::writePcmWave(path, {0.5, -0.5}, {.bitsPerSample = 24}));
    EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KnownWaveFiles,
    ::testing::Values(LayoutRow{"recording", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1.0 / 127},
                      LayoutRow{"sixteen_bit_mono",
                                {.bitsPerSample = 16},
                                SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                1.0 / 32767},
                      LayoutRow{"sixteen_bit_stereo_22050",
                                {.samplesPerSecond = 22050, .channels = 2, .bitsPerSample = 16},
                                SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                1.0 / 32767}),
    [](const ::testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

} // namespace
