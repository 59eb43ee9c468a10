#pragma once
// Record strings are Windows-1252 bytes; the windows show Unicode. These convert at that
// boundary.

#include <QByteArray>
#include <QString>

namespace vocalert::core {

// Bytes to text. Every byte has a character (the five unassigned codes map to their C1
// control characters), so a round trip through toAnsi keeps the bytes exact.
QString fromAnsi(const QByteArray& bytes);

// Text to bytes. Returns false (and leaves `out` as far as it got, unencodable characters
// as 0x1A) when a character has no Windows-1252 code.
bool toAnsi(const QString& text, QByteArray& out);
QByteArray toAnsi(const QString& text);

// Whether every character of `text` has a Windows-1252 code.
bool isAnsi(const QString& text);

// The first character of `text` without a Windows-1252 code (both halves of a character
// beyond the first plane), or empty text when every one has a code.
QString firstNonAnsi(const QString& text);

} // namespace vocalert::core
