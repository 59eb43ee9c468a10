#include "runtime/fonts.h"

namespace vocalert::runtime {

namespace {
QString standIn(const QString& family) {
    // Trimmed and lowercased for the comparison only; an unmatched family goes back as it came.
    const QString f = family.trimmed().toLower();
    if (f == QLatin1String("ms sans serif") || f == QLatin1String("arial") ||
        f == QLatin1String("helv")) {
        return QStringLiteral("Liberation Sans");
    }
    if (f == QLatin1String("courier new") || f == QLatin1String("fixedsys") ||
        f == QLatin1String("courier")) {
        return QStringLiteral("Liberation Mono");
    }
    if (f == QLatin1String("times new roman")) {
        return QStringLiteral("Liberation Serif");
    }
    return family;
}
} // namespace

QFont fontFor(const FontDescription& spec, const QFont& base) {
    QFont font = base;
    if (!spec.family.isEmpty()) {
        font.setFamily(standIn(spec.family));
        if (font.family().contains(QLatin1String("Mono"))) {
            // If the face is missing, the hint steers Qt to another fixed-width one.
            font.setStyleHint(QFont::TypeWriter);
        }
    }
    if (spec.pointSize > 0) {
        font.setPointSize(spec.pointSize);
    }
    // Bold and italic are only switched on: a bold base stays bold when the flag is false.
    if (spec.bold) {
        font.setBold(true);
    }
    if (spec.italic) {
        font.setItalic(true);
    }
    return font;
}

} // namespace vocalert::runtime
