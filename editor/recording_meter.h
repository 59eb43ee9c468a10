#pragma once
// While a recording runs, the user sees in the frame's status bar how many seconds have
// been recorded and how loud the last tenth of a second was; when it stops, how long it
// is, or that it held nothing but silence (a microphone that is off or unplugged records
// silence without any error). What is saved does not depend on any of it.

#include "editor/recording_controls.h"

#include <QString>
#include <QTimer>

namespace vocalert::runtime {
class MciSession;
}

namespace vocalert::editor {

// "Rec 2.3 s ▮▮▮▮▯▯▯▯": the seconds recorded and the loudness (0 to 1) as a bar.
QString recordingProgressText(qint64 recordedMs, double level);
// A recording that reached its limit and waits for Stop: "10.0 s: press Stop".
QString recordingFullText(qint64 recordedMs);
// What a stopped recording holds: its length, or that it was silent.
QString recordingResultText(qint64 recordedMs, bool silent);
// A stopped recording that could not be written into its wave file.
QString recordingNotSavedText();

class RecordingMeter {
public:
    RecordingMeter(RecordingControls& controls, const runtime::MciSession& session, QString alias);
    ~RecordingMeter();
    RecordingMeter(const RecordingMeter&) = delete;
    RecordingMeter& operator=(const RecordingMeter&) = delete;

    // Starts showing the progress of the recording of the element open under the alias.
    void start();
    // Takes a last look at the element (after it has been stopped and before it is saved
    // and closed) and shows what it holds. Nothing is shown when no element is open.
    // True when it held nothing but silence.
    bool finish();
    // Shows that the recording could not be saved, in place of what finish() showed.
    void showNotSaved();
    // Stops showing anything and clears what it showed.
    void clear();
    bool isRunning() const { return ticker_.isActive(); }

private:
    void tick();

    RecordingControls& controls_;
    const runtime::MciSession& session_;
    QString alias_;
    QTimer ticker_;
    bool showing_ = false;
};

} // namespace vocalert::editor
