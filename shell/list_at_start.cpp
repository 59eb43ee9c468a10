/*
 * Stores one flag as text in the INI file. Reading compares with exactly "1", so other text, such
 * as "true" or "01", counts as not open.
 */
#include "shell/list_at_start.h"

#include "core/ini_file.h"

namespace vocalert::shell {

bool listWasOpenAtExit(const QString& iniFileName) {
    return runtime::readIniString(iniFileName, QStringLiteral("Main"), ListOpenKey) ==
           QStringLiteral("1");
}

bool keepListOpenAtExit(const QString& iniFileName, bool open) {
    return runtime::writeIniString(iniFileName, QStringLiteral("Main"), ListOpenKey,
                                   open ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace vocalert::shell
