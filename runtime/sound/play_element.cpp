#include "runtime/sound/play_element.h"

#include "runtime/sound/wave_file.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace vocalert::runtime {

namespace {

// How often the played position is looked at.
constexpr int PollMs = 20;
// A sound that has not come to its end this long after its own length is given up:
// a stalled server must not keep an element forever.
constexpr qint64 GraceMs = 5000;

} // namespace

PlayElement::PlayElement(std::unique_ptr<WaveFileDevice> file)
    : unstartedFile_(std::move(file)), file_(unstartedFile_.get()) {
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, &PlayElement::check);
}

PlayElement::~PlayElement() = default;

MciError PlayElement::start() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return MciError::NoPlaybackDevice;
    }
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(file_->channels());
    format.setSampleRate(file_->samplesPerSecond());
    sink_.reset(new QAudioSink(device, format));
    unstartedFile_.release()->setParent(sink_.get());
    // Pull mode: the sink reads the file as it needs it.
    sink_->start(file_);
    if (sink_->error() != QAudio::NoError) {
        sink_.reset();
        return MciError::DeviceFailed;
    }
    connect(sink_.get(), &QAudioSink::stateChanged, this, &PlayElement::check);
    clock_.start();
    poll_.start();
    if (file_->frames() == 0) {
        finish();
    }
    return MciError::None;
}

void PlayElement::check() {
    if (done_ || !sink_) {
        return;
    }
    const bool failed = sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError;
    // IdleState comes when the last byte went to the server, a tenth of a second or more
    // before it is heard: the element lasts until the played position reaches the end.
    const bool played = file_->allRead() && sink_->processedUSecs() >= file_->durationUsecs();
    const bool overdue = clock_.elapsed() > file_->durationUsecs() / 1000 + GraceMs;
    if (failed || played || overdue) {
        finish();
    }
}

void PlayElement::finish() {
    if (done_) {
        return;
    }
    done_ = true;
    poll_.stop();
    emit done();
}

} // namespace vocalert::runtime
