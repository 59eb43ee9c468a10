/*
 * Reads and writes a single yes or no in the INI file, moving it from an older section to its own.
 */
#include "shell/list_at_start.h"

#include "core/ini_file.h"

namespace vocalert::shell {

namespace {
const QString OldSection = QStringLiteral("Main");
} // namespace

bool listWasOpenAtExit(const QString& iniFileName) {
    const core::IniFile file(iniFileName);
    // Presence decides, not the value: a 0 in the new section overrides an old 1.
    const QString value = file.contains(ListAtStartSection, ListOpenKey)
                              ? file.value(ListAtStartSection, ListOpenKey)
                              : file.value(OldSection, ListOpenKey);
    return value == QStringLiteral("1");
}

bool keepListOpenAtExit(const QString& iniFileName, bool open) {
    core::IniFile file(iniFileName);
    // Goes out in the same save as the new value.
    file.removeKey(OldSection, ListOpenKey);
    return file.setValue(ListAtStartSection, ListOpenKey,
                         open ? QStringLiteral("1") : QStringLiteral("0")) &&
           file.save();
}

} // namespace vocalert::shell
