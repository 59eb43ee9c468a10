/*
 * Encodes recorded samples as a WAV in memory and decodes sound files into 16-bit frames for
 * playing. Both ways of writing go through encodeWave, which lets libsndfile write into a QBuffer;
 * only a complete result is handed on to disk or to the caller. For reading, WaveFileDevice::open
 * checks the file and builds the device, whose readData and seek then move libsndfile's position
 * and the QIODevice position together.
 */
#include "runtime/sound/wave_file.h"

#include "core/folder_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

namespace vocalert::runtime {

namespace {

// libsndfile writes through these into a QBuffer, so that the finished file can go to
// disk in one step (core/folder_file.h).
sf_count_t bufferLength(void* user) {
    return static_cast<QBuffer*>(user)->size();
}
// Gives the new absolute position, or -1 when the buffer refuses it. With SEEK_END and offset -4
// in a 44-byte buffer, that is 40.
sf_count_t bufferSeek(sf_count_t offset, int whence, void* user) {
    auto* buffer = static_cast<QBuffer*>(user);
    qint64 base = 0;
    if (whence == SEEK_CUR) {
        base = buffer->pos();
    } else if (whence == SEEK_END) {
        base = buffer->size();
    }
    return buffer->seek(base + offset) ? buffer->pos() : -1;
}
sf_count_t bufferRead(void* data, sf_count_t count, void* user) {
    return static_cast<QBuffer*>(user)->read(static_cast<char*>(data), count);
}
sf_count_t bufferWrite(const void* data, sf_count_t count, void* user) {
    return static_cast<QBuffer*>(user)->write(static_cast<const char*>(data), count);
}
sf_count_t bufferTell(void* user) {
    return static_cast<QBuffer*>(user)->pos();
}

bool encodeWave(QBuffer& buffer, const WaveFormat& format, const QByteArray& samples) {
    // The callbacks are matched by position: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{bufferLength, bufferSeek, bufferRead, bufferWrite, bufferTell};
    SF_INFO info{};
    info.samplerate = format.samplesPerSecond;
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | (format.bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &buffer);
    if (!file) {
        return false;
    }
    // The division drops an incomplete last frame: 4002 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 1000 frames.
    const qint64 frames = samples.size() / format.bytesPerFrame();
    bool written = true;
    if (format.bitsPerSample == 8) {
        // Unsigned 8-bit samples are stored as they are.
        const sf_count_t bytes = frames * format.bytesPerFrame();
        written = sf_write_raw(file, samples.constData(), bytes) == bytes;
    } else {
        // Recorded 16-bit samples are in the machine's order; sf_writef_short stores them
        // little-endian whatever the machine.
        written = sf_writef_short(file, reinterpret_cast<const short*>(samples.constData()),
                                  frames) == frames;
    }
    // Closing comes first in the condition so that the handle is released even after a short
    // write. It also completes the header, so the buffer is not to be used before this.
    return sf_close(file) == 0 && written;
}

} // namespace

bool writeWaveFile(const QString& path, const WaveFormat& format, const QByteArray& samples) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!encodeWave(buffer, format, samples)) {
        return false;
    }
    // A recording whose name is a symbolic link replaces the link in the folder.
    return core::replaceFolderFile(path, buffer.data());
}

QByteArray waveFileBytes(const WaveFormat& format, const QByteArray& samples) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!encodeWave(buffer, format, samples)) {
        // Even a WAV without samples has a header, so an empty result can only mean failure.
        return {};
    }
    return buffer.data();
}

void WaveFileDevice::Closer::operator()(void* file) const {
    sf_close(static_cast<SNDFILE*>(file));
}

std::variant<MciError, std::unique_ptr<WaveFileDevice>> WaveFileDevice::open(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return MciError::FileNotFound;
    }
    // Only regular files: opening a FIFO would wait for a writer.
    if (!info.isFile()) {
        return MciError::InvalidFile;
    }
    SF_INFO format{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &format);
    if (!file) {
        return MciError::InvalidFile;
    }
    // Later arithmetic divides by the frame size and the sample rate, so neither may be zero. No
    // device owns the handle yet, hence the closing by hand.
    if (format.channels < 1 || format.channels > 8 || format.samplerate < 1) {
        sf_close(file);
        return MciError::InvalidFile;
    }
    std::unique_ptr<WaveFileDevice> device(
        new WaveFileDevice(file, format.channels, format.samplerate, format.frames));
    // Qualified because the static open hides the inherited one. Unbuffered, reads go straight to
    // readData without reading ahead.
    device->QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

WaveFileDevice::WaveFileDevice(void* file, int channels, int samplesPerSecond, qint64 frames)
    : file_(file), channels_(channels), samplesPerSecond_(samplesPerSecond), frames_(frames) {}

WaveFileDevice::~WaveFileDevice() = default;

qint64 WaveFileDevice::durationUsecs() const {
    return frames_ * 1000000 / samplesPerSecond_;
}

// Counts decoded bytes, not those on disk: 11025 mono frames give 22050 even if the file stores
// 8-bit samples. allRead compares the position with this.
qint64 WaveFileDevice::size() const {
    return frames_ * bytesPerFrame();
}

// Only frame boundaries are accepted: in stereo, 8 is frame 2 and 6 is refused. libsndfile moves
// first, so a failure there leaves pos() unchanged.
bool WaveFileDevice::seek(qint64 pos) {
    if (pos < 0 || pos > size() || pos % bytesPerFrame() != 0) {
        return false;
    }
    if (sf_seek(static_cast<SNDFILE*>(file_.get()), pos / bytesPerFrame(), SEEK_SET) < 0) {
        return false;
    }
    return QIODevice::seek(pos);
}

// Reads whole frames only: 4095 bytes asked for in stereo yield at most 1023 frames, 4092 bytes.
// Room for less than one frame, the end of the file and a read error all give 0.
qint64 WaveFileDevice::readData(char* data, qint64 maxSize) {
    const qint64 frames = maxSize / bytesPerFrame();
    if (frames <= 0) {
        return 0;
    }
    const sf_count_t read =
        sf_readf_short(static_cast<SNDFILE*>(file_.get()), reinterpret_cast<short*>(data), frames);
    return read > 0 ? read * bytesPerFrame() : 0;
}

} // namespace vocalert::runtime
