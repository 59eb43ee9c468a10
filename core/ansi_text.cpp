#include "core/ansi_text.h"

#include <array>

namespace vocalert::core {

namespace {
// The bytes 0x80..0x9F of Windows-1252. The five codes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, so that no
// byte is lost on the way through a QString.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int codeFor(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        return ch;
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == ch) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}
} // namespace

QString fromAnsi(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b)));
    }
    return text;
}

bool toAnsi(const QString& text, QByteArray& out) {
    out.clear();
    out.reserve(text.size());
    bool ok = true;
    for (QChar ch : text) {
        const int code = codeFor(ch.unicode());
        if (code < 0) {
            ok = false;
            out.append('\x1A');
        } else {
            out.append(static_cast<char>(code));
        }
    }
    return ok;
}

QByteArray toAnsi(const QString& text) {
    QByteArray out;
    toAnsi(text, out);
    return out;
}

bool isAnsi(const QString& text) {
    for (QChar ch : text) {
        if (codeFor(ch.unicode()) < 0) {
            return false;
        }
    }
    return true;
}

QString firstNonAnsi(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first plane comes as two halves: both are refused as one.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!isAnsi(character)) {
            return character;
        }
        i += length - 1;
    }
    return {};
}

} // namespace vocalert::core
