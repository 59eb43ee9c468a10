#include "store/reminder_key.h"

#include "store/reminder_record.h"

#include <array>

namespace vocalert::store {

namespace {

// Capitals of Windows-1252: ASCII letters, the accented letters of 0xE0-0xFE (but the
// division sign 0xF7), and the four letters whose capitals lie elsewhere. The table is
// fixed here rather than taken from a locale, because REM:KEY2's order on disk depends
// on it: every station must capitalise alike.
constexpr std::array<unsigned char, 256> makeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<unsigned char>(c);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        table[c] = static_cast<unsigned char>(c - 0x20);
    }
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) {
            table[c] = static_cast<unsigned char>(c - 0x20);
        }
    }
    table[0x9A] = 0x8A; // š Š
    table[0x9C] = 0x8C; // œ Œ
    table[0x9E] = 0x8E; // ž Ž
    table[0xFF] = 0x9F; // ÿ Ÿ
    return table;
}

constexpr std::array<unsigned char, 256> UpperTable = makeUpperTable();

} // namespace

QByteArray upperWordKey(const QByteArray& word) {
    QByteArray key(WordWidth, ' ');
    for (int i = 0; i < WordWidth && i < word.size(); ++i) {
        key[i] = char(UpperTable[static_cast<unsigned char>(word[i])]);
    }
    return key;
}

QString keyDescription(ReminderKey key) {
    switch (key) {
    case ReminderKey::Key1:
        return QStringLiteral("Sorted By WordID");
    case ReminderKey::Key2:
        return QStringLiteral("Sorted By Reminder");
    case ReminderKey::DateKey:
        break;
    }
    return {};
}

} // namespace vocalert::store
