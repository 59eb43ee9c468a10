/*
 * Keeps one on/off choice in an INI file, through a fresh IniFile object for each call.
 */
#include "shell/tray_setting.h"

#include "core/ini_file.h"

namespace vocalert::shell {

bool keepsRunningInTray(const QString& iniFileName) {
    const core::IniFile file(iniFileName);
    // Any value other than "0" counts as on, even an empty one.
    return !file.contains(TraySection, KeepRunningKey) ||
           file.value(TraySection, KeepRunningKey) != QStringLiteral("0");
}

bool setKeepRunningInTray(const QString& iniFileName, bool keep) {
    core::IniFile file(iniFileName);
    // When setValue gives false, save is not called.
    return file.setValue(TraySection, KeepRunningKey,
                         keep ? QStringLiteral("1") : QStringLiteral("0")) &&
           file.save();
}

} // namespace vocalert::shell
