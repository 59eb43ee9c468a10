/*
 * Derives the name from the identifier alone, so it can be rebuilt whenever needed.
 */
#include "editor/wave_file_name.h"

#include "core/pictures.h"

namespace vocalert::editor {

QString WaveFileName(std::uint32_t wordId) {
    return QStringLiteral("REM") + core::formatPicture(QStringLiteral("p#####p"), wordId) +
           QStringLiteral(".WAV");
}

} // namespace vocalert::editor
