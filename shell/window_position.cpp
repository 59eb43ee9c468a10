#include "shell/window_position.h"

#include "core/ini_file.h"
#include "runtime/trailing_blanks.h"
#include "runtime/window.h"

#include <limits>

namespace vocalert::shell {

namespace {

using runtime::withoutTrailingBlanks;

// The procedure name and each value are held in texts of fixed length.
constexpr int SectionLength = 80;
constexpr int ValueLength = 20;

const QString MaximizeKey = QStringLiteral("Maximize");
const QString XKey = QStringLiteral("XPosit");
const QString YKey = QStringLiteral("YPosit");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");

QString sectionFor(const QString& procedureName) {
    return procedureName.left(SectionLength);
}

// Digits with an optional sign give their value; anything else, and a number that does not
// fit a 32-bit integer, gives 0, which stands for "never saved".
int toNumber(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}

} // namespace

void RestoreWindowPosition(runtime::Window& window, const QString& procedureName,
                           const QString& iniFileName) {
    const core::IniFile ini(iniFileName);
    const QString section = sectionFor(procedureName);
    const auto read = [&](const QString& key) { return toNumber(ini.value(section, key)); };

    // Never saved: the window keeps what its description gives, its maximized state too.
    if (read(XKey) == 0) {
        return;
    }
    // A window that is already maximized keeps its normal position as it is.
    if (!window.isMaximized()) {
        const int x = read(XKey);
        const int y = read(YKey);
        if (x != 0 && y != 0) {
            // A window of fixed size takes only its place from the file.
            const int width = window.isResizable() ? read(WidthKey) : window.width();
            const int height = window.isResizable() ? read(HeightKey) : window.height();
            if (width != 0 && height != 0) {
                window.setGeometry(x, y, width, height);
            }
        }
    }
    const QString maximize = ini.value(section, MaximizeKey).left(ValueLength);
    window.setMaximized(withoutTrailingBlanks(maximize) == QLatin1String("Yes"));
}

void SaveWindowPosition(runtime::Window& window, const QString& procedureName,
                        const QString& iniFileName) {
    const bool maximized = window.isMaximized();
    // The place and size to keep are those of the normal window.
    window.setMaximized(false);
    // A minimized window keeps what its previous closing wrote.
    if (window.isMinimized()) {
        return;
    }
    core::IniFile ini(iniFileName);
    const QString section = sectionFor(procedureName);
    const auto write = [&](const QString& key, const QString& value) {
        ini.setValue(section, key, value.left(ValueLength));
    };
    write(MaximizeKey, maximized ? QStringLiteral("Yes") : QStringLiteral("No"));
    write(XKey, QString::number(window.x()));
    write(YKey, QString::number(window.y()));
    write(WidthKey, QString::number(window.width()));
    write(HeightKey, QString::number(window.height()));
    // All five keys in one save, so that a section is never left half written. A failed
    // write is not reported: the window simply opens where it did before.
    ini.save();
}

} // namespace vocalert::shell
