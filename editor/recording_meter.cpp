#include "editor/recording_meter.h"

#include "runtime/sound/mci_session.h"
#include "runtime/sound/recording_element.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vocalert::editor {

namespace {

constexpr int BarCells = 8;
// The bar spans 42 dB, the range of 8-bit sound: one step above silence lights no cell,
// full scale all of them. Speech at a normal distance lights about half.
constexpr double BarRangeDb = 42.0;
constexpr auto TickInterval = std::chrono::milliseconds(100);
constexpr qint64 LevelWindowMs = 100;

QString seconds(qint64 ms) {
    return QString::number(double(ms) / 1000.0, 'f', 1);
}

int litCells(double level) {
    if (level <= 0) {
        return 0;
    }
    const double db = 20.0 * std::log10(std::min(level, 1.0));
    return std::clamp(int(std::lround((db + BarRangeDb) / BarRangeDb * BarCells)), 0, BarCells);
}

} // namespace

QString recordingProgressText(qint64 recordedMs, double level) {
    const int lit = litCells(level);
    return QStringLiteral("Rec %1 s ").arg(seconds(recordedMs)) + QString(lit, QChar(0x25AE)) +
           QString(BarCells - lit, QChar(0x25AF));
}

QString recordingFullText(qint64 recordedMs) {
    return QStringLiteral("%1 s: press Stop").arg(seconds(recordedMs));
}

QString recordingResultText(qint64 recordedMs, bool silent) {
    if (silent) {
        return QStringLiteral("Silent: check the mic");
    }
    return QStringLiteral("Recorded %1 s").arg(seconds(recordedMs));
}

QString recordingNotSavedText() {
    return QStringLiteral("Recording could not be saved");
}

RecordingMeter::RecordingMeter(RecordingControls& controls, const runtime::MciSession& session,
                               QString alias)
    : controls_(controls), session_(session), alias_(std::move(alias)) {
    ticker_.setInterval(TickInterval);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
}

// The form that owns the meter clears what it showed in its closing steps; by the time
// the meter goes, the form may be half gone, so it is not called any more.
RecordingMeter::~RecordingMeter() = default;

void RecordingMeter::start() {
    if (!session_.recording(alias_)) {
        return;
    }
    tick();
    ticker_.start();
}

void RecordingMeter::tick() {
    const runtime::RecordingElement* element = session_.recording(alias_);
    if (!element) {
        ticker_.stop();
        return;
    }
    // At its limit the device stops by itself; the form stays in Recording until Stop.
    controls_.showRecordingStatus(
        element->isRecording()
            ? recordingProgressText(element->lengthMs(), element->recentLevel(LevelWindowMs))
            : recordingFullText(element->lengthMs()));
    showing_ = true;
}

bool RecordingMeter::finish() {
    ticker_.stop();
    const runtime::RecordingElement* element = session_.recording(alias_);
    if (!element) {
        clear();
        return false;
    }
    const bool silent = element->holdsOnlySilence();
    controls_.showRecordingStatus(recordingResultText(element->lengthMs(), silent));
    showing_ = true;
    return silent;
}

void RecordingMeter::showNotSaved() {
    ticker_.stop();
    controls_.showRecordingStatus(recordingNotSavedText());
    showing_ = true;
}

void RecordingMeter::clear() {
    ticker_.stop();
    if (showing_) {
        controls_.showRecordingStatus(QString());
        showing_ = false;
    }
}

} // namespace vocalert::editor
