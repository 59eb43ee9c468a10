#pragma once
// The element a "play FILE" command opens by itself for its file: it plays the file on
// the default sound output in the background and is done once the last frame has been
// played (not merely handed to the server), when the server goes away, or at the
// latest a few seconds after the sound's own length.
//
// Its sink never learns that the file has come to its end (WaveFileDevice::atEnd): Qt
// 6.4's PulseAudio sink would then leave a request with the server that calls back into
// the sink after it has been deleted.

#include "runtime/sound/audio_stream.h"
#include "runtime/sound/mci_error.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSink;

namespace vocalert::runtime {

class WaveFileDevice;

class PlayElement : public QObject {
    Q_OBJECT
public:
    explicit PlayElement(std::unique_ptr<WaveFileDevice> file);
    ~PlayElement() override;

    // Starts playing; an error when no output device is there or the server refuses.
    MciError start();
    bool isDone() const { return done_; }

signals:
    // Sent once, through a queued connection: the receiver may then delete the element.
    void done();

private:
    void check();
    void finish();

    // The sink reads the file; once started it owns it, so the file lasts as long as
    // the sink, whose deletion comes later (audio_stream.h).
    std::unique_ptr<WaveFileDevice> unstartedFile_;
    WaveFileDevice* file_;
    AudioStreamPtr<QAudioSink> sink_;
    QTimer poll_;
    QElapsedTimer clock_;
    bool done_ = false;
};

} // namespace vocalert::runtime
