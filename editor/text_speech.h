#pragma once
// A reminder's text spoken into its wave file, in the recording format, through the same
// wave-file writer a recording is saved with; the scan, Play and the backups then treat it
// as a recording. Every failure is shown in a box and changes no file.

#include "runtime/speech/text_to_speech.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vocalert::runtime {
class Window;
}

namespace vocalert::editor {

// The box of a text that could not be spoken with `voice`; none for an empty text.
QCoro::Task<> showSpeechError(speech::SpeechError error, const QString& voice,
                              runtime::Window* parent);

// Speaks `text` with the chosen voice into `waveFile` (a bare file name of the current
// directory), replacing the file only once the new one is complete. A failure of the speech
// gets its own box, a file that cannot be written the sound commands' box of a wave file that
// cannot be saved ("Error #286", "MCI Error"). True when the file was written.
QCoro::Task<bool> speakIntoWaveFile(const QString& text, const QString& waveFile,
                                    runtime::Window* parent);

} // namespace vocalert::editor
