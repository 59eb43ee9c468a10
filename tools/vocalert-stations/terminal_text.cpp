#include "terminal_text.h"

namespace {

QString escaped(const char* form, char16_t unit) {
    return QString::asprintf(form, unsigned(unit));
}

} // namespace

QString terminalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == u'\n' || unit == u'\t') {
            out += QChar(unit);
        } else if (unit < 0x20 || unit == 0x7f) {
            out += escaped("\\x%02x", unit);
        } else if ((unit >= 0x80 && unit <= 0x9f) || unit == 0xfffd) {
            out += escaped("\\u%04x", unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   text.at(i + 1).isLowSurrogate()) {
            out += QChar(unit);
            out += text.at(++i);
        } else if (QChar::isSurrogate(unit)) {
            out += escaped("\\u%04x", unit);
        } else {
            out += QChar(unit);
        }
    }
    return out;
}
