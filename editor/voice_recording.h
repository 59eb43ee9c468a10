#pragma once
// The form's side of a reminder's voice message: the recording device, the two states of
// ?RECORD (Idle: "&Record", Recording: "&Stop"), Play, and closing the devices when the
// form ends.
//
// Every step is a Media Control Interface command string sent through mciSendString, in
// a fixed order. A command that fails is reported in a box captioned "Error #" and the
// error number, whose text is the step's label ("0MCI Error" ... "7MCI Error",
// "MCI Error", "Close MCI Error"); once the box is closed the sequence goes on as if the
// command had succeeded. The devices belong to this form alone (its own MCI session), so
// two forms open at once each record their own message, and one form's "close all"
// never drops another's recording; it does stop the reminder sounds of the list windows.

#include "editor/recording_controls.h"
#include "editor/recording_meter.h"
#include "runtime/sound/mci_session.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace vocalert::runtime {
class Window;
}

namespace vocalert::editor {

// The box of a failed sound step: caption "Error #" and the MCI error number, the step's
// label as its text, an OK button.
QCoro::Task<> showMciError(quint32 number, const QString& label, runtime::Window* parent);

class VoiceRecording {
public:
    explicit VoiceRecording(RecordingControls& controls);
    ~VoiceRecording();
    VoiceRecording(const VoiceRecording&) = delete;
    VoiceRecording& operator=(const VoiceRecording&) = delete;

    // Preparing recording: RecordTime 10 and the limit taken from it once, Idle, and the
    // recording device opened (step 0).
    QCoro::Task<> prepare();

    // ?RECORD accepted. In a delete it plays the error sound "wrong.wav" and says that a
    // reminder being deleted cannot be recorded; otherwise it starts a recording (Idle)
    // or stops it, saves it into `waveFile`, plays it back and readies the device for the
    // next one (Recording).
    QCoro::Task<> recordPressed(const QString& waveFile, bool deleting);
    // ?PLAY accepted: plays `waveFile`, in every state.
    QCoro::Task<> playPressed(const QString& waveFile);
    // Closes every device of the form ("close all"): a recording still running is dropped.
    QCoro::Task<> closeAll();

    bool isRecording() const { return isRecording_; }
    // Whether the wave file holds a recording of this form that was nothing but silence (a
    // microphone that is off or unplugged records silence without any error): the reminder
    // would play nothing. Forgotten when something else is written into the file.
    bool savedSilence() const { return savedSilence_; }
    void forgetSilence() { savedSilence_ = false; }
    // Whether a recording of this form was saved into the wave file.
    bool savedRecording() const { return savedRecording_; }
    // The limit of every recording of the form, in milliseconds.
    quint32 recordLimitMs() const { return recordLimitMs_; }

    // RecordTime, bound to ?RECORDTIME. The limit was taken from its opening value, so
    // what the user sets here changes no recording.
    quint32 recordTime = 0;

    // Told each command as it was sent, and its result.
    std::function<void(const QString& command, quint32 result)> onCommandSent;

private:
    // The command's MCI result (0 for success), once a failure has been reported.
    QCoro::Task<quint32> send(QString command, const QString& label);
    QCoro::Task<> startRecording();
    QCoro::Task<> stopRecording(const QString& waveFile);

    RecordingControls& controls_;
    runtime::MciSession session_;
    RecordingMeter meter_;
    quint32 recordLimitMs_ = 0;
    bool isRecording_ = false;
    bool savedSilence_ = false;
    bool savedRecording_ = false;
};

} // namespace vocalert::editor
