// Wave files: a recording is written exactly in its format, and reading gives 16-bit
// frames in the file's own rate and channel count.

#include "runtime/sound/wave_file.h"
#include "tests/support/scratch_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sndfile.h>

using namespace vocalert::runtime;
using vocalert::testing::ScratchFolder;

namespace {

class WaveFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(WaveFileTest, EightBitRecordingIsStoredByteForByte) {
    // Two seconds at 11025 Hz. Each mono sample takes one byte, so the byte count can be compared
    // with info.frames below.
    QByteArray samples(11025 * 2, '\0');
    for (qsizetype i = 0; i < samples.size(); ++i) {
        // Runs from 103 to 152, around 128, the midpoint of unsigned 8-bit sound. Values above 127
        // may turn negative in char, but the stored byte stays the same.
        samples[i] = char(128 + (i % 50) - 25);
    }
    const QString path = folder.file(QStringLiteral("REM00001.WAV"));
    ASSERT_TRUE(writeWaveFile(path, WaveFormat{}, samples));

    SF_INFO info{};
    // libsndfile reads the file here instead of WaveFileDevice, so a mistake shared by our writer
    // and reader cannot hide.
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 11025);
    EXPECT_EQ(info.frames, samples.size());
    QByteArray back(samples.size(), '\0');
    // The raw read counts bytes and converts nothing, so the comparison is with the bytes as
    // stored.
    EXPECT_EQ(sf_read_raw(file, back.data(), back.size()), back.size());
    sf_close(file);
    EXPECT_EQ(back, samples);
}

TEST_F(WaveFileTest, SixteenBitStereoReadsBackAsWritten) {
    const WaveFormat format{.bitsPerSample = 16, .channels = 2, .samplesPerSecond = 22050};
    std::vector<qint16> frames;
    // The second channel mirrors the first, so swapped or mixed channels would show. The peak, 999
    // * 30 = 29970, still fits qint16.
    for (int i = 0; i < 1000; ++i) {
        frames.push_back(qint16(i * 30));
        frames.push_back(qint16(-i * 30));
    }
    const QByteArray samples(reinterpret_cast<const char*>(frames.data()),
                             qsizetype(frames.size() * sizeof(qint16)));
    const QString path = folder.file(QStringLiteral("stereo.wav"));
    ASSERT_TRUE(writeWaveFile(path, format, samples));

    auto opened = WaveFileDevice::open(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<WaveFileDevice>>(opened));
    auto& device = *std::get<std::unique_ptr<WaveFileDevice>>(opened);
    EXPECT_EQ(device.channels(), 2);
    EXPECT_EQ(device.samplesPerSecond(), 22050);
    EXPECT_EQ(device.frames(), 1000);
    // Whole microseconds, rounded down: 45351 for 1000 frames at 22050 Hz.
    EXPECT_EQ(device.durationUsecs(), 1000 * 1000000LL / 22050);
    EXPECT_EQ(device.readAll(), samples);
    EXPECT_TRUE(device.allRead());
    EXPECT_FALSE(device.atEnd()); // what the sink is never told (wave_file.h)
}

TEST_F(WaveFileTest, EightBitFileReadsAsSixteenBit) {
    const QString path = folder.file(QStringLiteral("eight.wav"));
    // The explicit length keeps the last byte, which is zero and would otherwise end the string.
    // The three bytes are the midpoint, the top and the bottom of the unsigned range.
    ASSERT_TRUE(writeWaveFile(path, WaveFormat{}, QByteArray("\x80\xff\x00", 3)));
    auto opened = WaveFileDevice::open(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<WaveFileDevice>>(opened));
    const QByteArray bytes = std::get<std::unique_ptr<WaveFileDevice>>(opened)->readAll();
    ASSERT_EQ(bytes.size(), 6);
    const auto* frames = reinterpret_cast<const qint16*>(bytes.constData());
    // Each byte b becomes (b - 128) * 256: 128 gives 0, 255 gives 32512 and 0 gives -32768, the
    // lowest qint16.
    EXPECT_EQ(frames[0], 0);
    EXPECT_EQ(frames[1], 127 * 256);
    EXPECT_EQ(frames[2], -128 * 256);
}

} // namespace
