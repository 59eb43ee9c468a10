#pragma once
// The name of a reminder's wave file: "REM", the identifier in five digits with leading
// zeros (picture "p#####p"), ".WAV". Identifier 42 gives REM00042.WAV. An identifier above
// 99999 keeps all its digits (REM123456.WAV), so that no two reminders share a file.

#include <QString>

#include <cstdint>

namespace vocalert::editor {

QString WaveFileName(std::uint32_t wordId);

} // namespace vocalert::editor
