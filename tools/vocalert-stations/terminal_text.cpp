#include "terminal_text.h"

namespace {

// The escape a character is printed as, or nothing for one printed as it is. A half of a
// surrogate pair comes here only when it stands alone.
const char* escapeOf(char16_t unit) {
    if (unit == u'\n' || unit == u'\t') {
        return nullptr;
    }
    if (unit < 0x20 || unit == 0x7f) {
        return "\\x%02x";
    }
    if ((unit >= 0x80 && unit <= 0x9f) || unit == 0xfffd || QChar::isSurrogate(unit)) {
        return "\\u%04x";
    }
    return nullptr;
}

} // namespace

QString terminalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char* escape = escapeOf(c.unicode());
        if (escape != nullptr) {
            out += QString::asprintf(escape, unsigned(c.unicode()));
        } else {
            out += c;
        }
    }
    return out;
}
