#pragma once
// SpeechVoice: the small window of File > "Speech Voice...", listing the installed voices by
// language. "&Try" speaks a sample with the highlighted voice, OK keeps it as the voice
// that speaks reminder texts (VOXNOTE.INI [Speech] Voice), Cancel leaves the choice as it was.

#include "core/thread.h"
#include "runtime/window_description.h"

#include <QCoro/QCoroTask>

namespace vocalert::editor {

enum class SpeechVoiceField : int {
    FieldVoiceList = 1, // ?VOICES
    FieldVoiceTry = 2,  // ?TRY
    FieldVoiceOk = 3,   // ?OK
    FieldVoiceCancel = 4,
};
using enum SpeechVoiceField;

// What "&Try" speaks: numbers, which every voice reads in its own language.
inline const QString VoiceSampleText = QStringLiteral("1, 2, 3, 4, 5.");

runtime::WindowDescription speechVoiceDescription();

QCoro::Task<> SpeechVoice(core::Thread& thread);

} // namespace vocalert::editor
