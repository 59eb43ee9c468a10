/*
 * Cleans a text in a fixed order (blanks, characters without a code, then length), so that the cut
 * counts the characters really kept, and derives a comparison key and a numbered variant from a
 * text.
 */
#include "calendar/reminder_text.h"

#include "core/ansi_text.h"
#include "store/reminder_file.h"
#include "store/reminder_record.h"

namespace vocalert::calendar {

QString reminderText(const QString& text, QStringList& notes) {
    QString line = text;
    for (QChar& c : line) {
        // isAnsi() accepts control characters, so they have to go here; as blanks they then fall
        // to simplified().
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    line = line.simplified();
    QString kept;
    bool replaced = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c.isHighSurrogate() && i + 1 < line.size()) {
            ++i; // both halves of one character go as one
            kept += QLatin1Char('?');
            replaced = true;
        } else if (!core::isAnsi(QString(c))) {
            kept += QLatin1Char('?');
            replaced = true;
        } else {
            kept += c;
        }
    }
    if (replaced) {
        notes << QStringLiteral("characters a reminder cannot hold became \"?\"");
    }
    if (kept.size() > store::WordWidth) {
        // The text is filled in last, so a "%1" inside it is not taken for a placeholder.
        notes << QStringLiteral("text cut to %1 characters (it had %2): \"%3\"")
                     .arg(store::WordWidth)
                     .arg(kept.size())
                     .arg(kept);
        // The cut can leave a blank at the end, hence the second trim.
        kept = kept.left(store::WordWidth).trimmed();
    }
    return kept;
}

QByteArray textKey(const QString& text) {
    // The key is made from the record's own bytes, not from the QString.
    store::ReminderRecord record = store::clearedRecord();
    store::setWordText(record, text);
    return store::upperWordKey(store::wordBytes(record));
}

QString numberedText(const QString& text, int number) {
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    // A suffix " (12)" takes 5 characters, so the text may fill WordWidth - 5.
    return text.left(store::WordWidth - suffix.size()).trimmed() + suffix;
}

} // namespace vocalert::calendar
