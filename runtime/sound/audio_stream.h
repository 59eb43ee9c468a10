#pragma once
// Ownership of a Qt audio stream (QAudioSink, QAudioSource). Qt's PulseAudio streams run
// the event loop inside their destructors, and a sink destroyed while active can then
// take a queued feed call on its closed stream and abort. So a stream is stopped at
// once, with its signals cut, and destroyed later from the event loop: never in the
// middle of an MCI command or of one of the stream's own signals.

#include <QObject>

#include <memory>

namespace vocalert::runtime {

struct StopAndDeleteLater {
    template <class Stream> void operator()(Stream* stream) const {
        QObject::disconnect(stream, nullptr, nullptr, nullptr);
        stream->stop();
        stream->deleteLater();
    }
};

template <class Stream> using AudioStreamPtr = std::unique_ptr<Stream, StopAndDeleteLater>;

} // namespace vocalert::runtime
