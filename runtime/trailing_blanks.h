#pragma once
// Texts are blank-padded: they compare, and are shown and written, without their trailing
// blanks (leading blanks and other white space count).

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vocalert::runtime {

inline qsizetype lengthWithoutTrailingBlanks(QStringView text) {
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) == u' ') {
        --length;
    }
    return length;
}

inline qsizetype lengthWithoutTrailingBlanks(const QByteArray& text) {
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) == ' ') {
        --length;
    }
    return length;
}

inline QString withoutTrailingBlanks(QString text) {
    text.truncate(lengthWithoutTrailingBlanks(text));
    return text;
}

} // namespace vocalert::runtime
