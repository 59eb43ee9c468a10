#pragma once
// What the user chose for speech from the text, kept in VOXNOTE.INI under [Speech]:
// Voice, the voice that speaks (an espeak-ng voice identifier such as "gmw/de"), and
// SpeakWhenNotRecorded, 0 to save a new reminder without a sound when nothing was recorded.

#include <QString>

namespace vocalert::editor {

inline const QString SpeechSection = QStringLiteral("Speech");

// The chosen voice; without a choice, the voice of the desktop's language (LANG), else
// English.
QString speechVoice();
// Keeps `voice` as the choice; false when VOXNOTE.INI could not be written.
bool setSpeechVoice(const QString& voice);

// Whether Save speaks the text of a new reminder that has no recording.
bool speakWhenNotRecorded();

} // namespace vocalert::editor
