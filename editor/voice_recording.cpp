/*
 * Drives the recording device through one command sequence per button press. prepare opens an
 * empty element under the alias "newsound"; the first press of Record sets its format and starts
 * it, the second stops, saves, closes and plays it, then opens a fresh element for the next round.
 * All commands pass through send, which reports a failure and hands the result back; only the save
 * step acts on that result. After closeAll the alias is gone, so prepare must run again before
 * another recording.
 */
#include "editor/voice_recording.h"

#include "core/pictures.h"
#include "runtime/message_box.h"
#include "runtime/sound/mci_send_string.h"

namespace vocalert::editor {

namespace {

const QString Alias = QStringLiteral("newsound");
const QString OpenCommand = QStringLiteral("Open new type waveaudio alias newsound buffer 6");
// Must precede the record command, whose limit is read in this time format. One channel of 8 bits
// at 11025 samples a second makes 11025 bytes a second, about 110 KB for ten seconds.
const QString SetCommand =
    QStringLiteral("Set newsound time format ms bitspersample 8 channels 1 samplespersec 11025");
const QString ErrorSound = QStringLiteral("wrong.wav");

constexpr quint32 OpeningRecordTime = 10;
// The command buffer holds 80 characters and its terminator.
constexpr int CommandLength = 80;
constexpr int ReplyLength = 81;

} // namespace

QCoro::Task<> showMciError(quint32 number, const QString& label, runtime::Window* parent) {
    runtime::MessageBoxRequest box;
    box.text = label;
    box.caption = QStringLiteral("Error #") + QString::number(number);
    box.icon = runtime::BoxIcon::Exclamation;
    box.buttons = runtime::Button::Ok;
    box.defaultButton = runtime::Button::Ok;
    co_await runtime::messageBox(box, parent);
}

// meter_ is given session_, so session_ must stay declared before it: members are built in
// declaration order and destroyed in reverse.
VoiceRecording::VoiceRecording(RecordingControls& controls)
    : controls_(controls), meter_(controls, session_, Alias) {}

VoiceRecording::~VoiceRecording() = default;

QCoro::Task<quint32> VoiceRecording::send(QString command, const QString& label) {
    // "save newsound " takes 14 of the 80 characters, leaving 66 for the file name; REM00042.WAV
    // needs 12.
    command.truncate(CommandLength);
    QString reply;
    const quint32 result = runtime::mciSendString(session_, command, &reply, ReplyLength);
    // Called before any error box, so the listener hears of a failure without waiting for the
    // user.
    if (onCommandSent) {
        onCommandSent(command, result);
    }
    if (result != 0) {
        co_await showMciError(result, label, controls_.boxParent());
    }
    co_return result;
}

QCoro::Task<> VoiceRecording::prepare() {
    recordTime = OpeningRecordTime;
    // 10 seconds give 10000 ms.
    recordLimitMs_ = recordTime * 1000;
    isRecording_ = false;
    co_await send(OpenCommand, QStringLiteral("0MCI Error"));
}

QCoro::Task<> VoiceRecording::recordPressed(const QString& waveFile, bool deleting) {
    if (deleting) {
        // The error sound plays on while the warning is read.
        co_await send(QStringLiteral("play ") + ErrorSound, QStringLiteral("MCI Error"));
        runtime::MessageBoxRequest box;
        box.text = QStringLiteral("Cannot record a reminder that is being deleted.");
        box.caption = QStringLiteral("Warning!");
        box.icon = runtime::BoxIcon::None;
        box.buttons = runtime::Button::Ok;
        box.defaultButton = runtime::Button::Ok;
        co_await runtime::messageBox(box, controls_.boxParent());
        co_return;
    }
    if (!isRecording_) {
        co_await startRecording();
    } else {
        co_await stopRecording(waveFile);
    }
}

QCoro::Task<> VoiceRecording::startRecording() {
    controls_.showRecordButton(QStringLiteral("&Stop"), QStringLiteral("~trffc14.ico"));
    co_await send(SetCommand, QStringLiteral("1MCI Error"));
    co_await send(QStringLiteral("record newsound to ") +
                      core::formatPicture(QStringLiteral("p<<####p"), recordLimitMs_),
                  QStringLiteral("2MCI Error"));
    // Set even after a failed command, so the next press takes the stop branch.
    isRecording_ = true;
    meter_.start();
}

// `waveFile` is a reference used again after several suspensions, so the caller's string must live
// until the task ends.
QCoro::Task<> VoiceRecording::stopRecording(const QString& waveFile) {
    co_await send(QStringLiteral("stop newsound"), QStringLiteral("3MCI Error"));
    // What the stopped element holds, before it is saved and closed.
    const bool silent = meter_.finish();
    const quint32 saved =
        co_await send(QStringLiteral("save newsound ") + waveFile, QStringLiteral("4MCI Error"));
    // Both flags describe the file on disk. When saving fails they keep the values of the last
    // recording that was saved.
    if (saved == 0) {
        savedSilence_ = silent;
        savedRecording_ = true;
    } else {
        // The length shown a moment ago is not on disk (a full disk, say): the status bar
        // must not say the message was recorded.
        meter_.showNotSaved();
    }
    // Frees the alias, which the open command at the end uses again.
    co_await send(QStringLiteral("close newsound"), QStringLiteral("5MCI Error"));
    controls_.showRecordButton(QStringLiteral("&Record"), QStringLiteral("~RCDNG.ICO"));
    // The new recording is heard at once, in the background.
    co_await send(QStringLiteral("play ") + waveFile, QStringLiteral("6MCI Error"));
    isRecording_ = false;
    controls_.redisplay();
    controls_.focusSave();
    co_await send(OpenCommand, QStringLiteral("7MCI Error"));
}

QCoro::Task<> VoiceRecording::playPressed(const QString& waveFile) {
    co_await send(QStringLiteral("play ") + waveFile, QStringLiteral("MCI Error"));
}

QCoro::Task<> VoiceRecording::closeAll() {
    // The meter is cleared before the device it was given goes away.
    meter_.clear();
    co_await send(QStringLiteral("close all"), QStringLiteral("Close MCI Error"));
}

} // namespace vocalert::editor
