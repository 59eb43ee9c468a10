/*
 * Turns the bytes of an attachment into a WAV recording, or gives the reason for keeping none.
 * libsndfile opens the bytes in memory through five callbacks that share one Reading, which holds
 * the bytes and the current position. Once the header passes its checks, a plain WAV already in
 * the recording format is handed back unchanged. Another accepted sound is decoded to 16-bit
 * frames, averaged to one channel, passed on with its own sample rate for conversion, and wrapped
 * as a WAV file.
 */
#include "calendar/attached_sound.h"

#include "runtime/sound/wave_file.h"
#include "runtime/sound/wave_format.h"
#include "runtime/speech/recording_format.h"

#include <sndfile.h>

#include <vector>

namespace vocalert::calendar {

namespace {

// libsndfile reads the attachment where it lies, through these.
struct Reading {
    // Borrowed, not owned: the byte array must outlive the SNDFILE that reads through it.
    const QByteArray* bytes;
    sf_count_t pos = 0;
};
sf_count_t readingLength(void* user) {
    return static_cast<Reading*>(user)->bytes->size();
}
sf_count_t readingSeek(sf_count_t offset, int whence, void* user) {
    auto* reading = static_cast<Reading*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = reading->pos;
    } else if (whence == SEEK_END) {
        base = reading->bytes->size();
    }
    // SEEK_SET leaves base at 0. In 100 bytes, SEEK_END with -10 gives 90. A position equal to the
    // size is allowed, so pos stays within 0 and the size, and readingRead never sees a negative
    // remainder.
    const sf_count_t to = base + offset;
    if (to < 0 || to > reading->bytes->size()) {
        return -1;
    }
    reading->pos = to;
    return to;
}
sf_count_t readingRead(void* data, sf_count_t count, void* user) {
    auto* reading = static_cast<Reading*>(user);
    const sf_count_t left = reading->bytes->size() - reading->pos;
    // At the end of the bytes this is 0, which libsndfile takes as the end of the file.
    const sf_count_t n = std::min(count, left);
    std::copy_n(reading->bytes->constData() + reading->pos, n, static_cast<char*>(data));
    reading->pos += n;
    return n;
}
sf_count_t readingWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t readingTell(void* user) {
    return static_cast<Reading*>(user)->pos;
}

struct SoundClose {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Also bounds the mixing below: eight 16-bit samples add up to at most 262144 in magnitude, which
// fits an int.
constexpr int MaxChannels = 8;

} // namespace

AttachedSound recordingFromAttachment(const QByteArray& bytes) {
    const QString notSound =
        QStringLiteral("sound not kept: the attachment is not a WAV sound the program can play");
    SF_VIRTUAL_IO io{readingLength, readingSeek, readingRead, readingWrite, readingTell};
    // Declared before the file, so it is destroyed after it and is still there when sf_close runs.
    Reading reading{&bytes};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SoundClose> file(
        sf_open_virtual(&io, SFM_READ, &info, &reading));
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (!file || (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || info.channels < 1 ||
        info.channels > MaxChannels || info.samplerate < 1 || info.frames < 1 ||
        info.frames > bytes.size()) {
        // More frames than bytes is a header that lies: nothing is made that large.
        return {std::nullopt, notSound};
    }
    const runtime::WaveFormat recording;
    // WAVEX is accepted above but does not pass here, so it is converted even when its samples
    // match the format.
    if (major == SF_FORMAT_WAV && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8 &&
        info.channels == recording.channels && info.samplerate == recording.samplesPerSecond) {
        return {bytes, QString()};
    }
    // Any other WAV: its frames mixed to one channel, at their own rate, into the format.
    std::vector<short> frames(std::size_t(info.frames) * std::size_t(info.channels));
    // Counts frames, not samples, and may be fewer than the header announced, so mono is sized by
    // what was really read.
    const sf_count_t read = sf_readf_short(file.get(), frames.data(), info.frames);
    if (read < 1) {
        return {std::nullopt, notSound};
    }
    std::vector<qint16> mono(static_cast<std::size_t>(read));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        int sum = 0;
        for (int c = 0; c < info.channels; ++c) {
            sum += frames[i * std::size_t(info.channels) + std::size_t(c)];
        }
        // The mean of 16-bit samples stays within 16 bits. The division drops the fraction: 100
        // and 201 give 150.
        mono[i] = static_cast<qint16>(sum / info.channels);
    }
    const QByteArray samples = speech::toRecordingFormat(mono, info.samplerate);
    const QByteArray wave = runtime::waveFileBytes(recording, samples);
    if (wave.isEmpty()) {
        return {std::nullopt, notSound};
    }
    return {wave, QStringLiteral("sound converted to the recording format (8-bit mono, 11025 "
                                 "samples a second) from %1 channel(s) at %2 a second")
                      .arg(info.channels)
                      .arg(info.samplerate)};
}

} // namespace vocalert::calendar
