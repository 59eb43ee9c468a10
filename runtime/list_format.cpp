/*
 * Parses a list's format string into columns in one pass from left to right, with a single index
 * that each step moves on. The result is all or nothing: one unreadable column empties the whole
 * list, and an empty format gives an empty list too.
 */
#include "runtime/control.h"

namespace vocalert::runtime {

// "125L|M~Reminder~@s30@40L|M~Date~@d1@": per column the width, then the alignment letter
// and the marks in any order, then the heading and the picture, each optional.
std::vector<ListColumn> readListFormat(const QString& format) {
    std::vector<ListColumn> columns;
    qsizetype i = 0;
    const qsizetype n = format.size();
    const auto unreadable = [&columns] {
        columns.clear();
        return columns;
    };
    while (i < n) {
        ListColumn column;
        const qsizetype digits = i;
        while (i < n && format.at(i).isDigit()) {
            ++i;
        }
        // A column must begin with its width, of one to five digits; the limit keeps the number
        // well within an int.
        if (i == digits || i - digits > 5) {
            return unreadable();
        }
        column.width = QStringView(format).mid(digits, i - digits).toInt();
        bool aligned = false;
        while (i < n) {
            const QChar c = format.at(i).toUpper();
            // Only one alignment letter is taken. In "10LR" the R ends the marks and the check
            // after the picture then refuses the format.
            if (!aligned &&
                (c == QLatin1Char('L') || c == QLatin1Char('R') || c == QLatin1Char('C'))) {
                column.alignment = c == QLatin1Char('L')   ? Qt::AlignLeft
                                   : c == QLatin1Char('R') ? Qt::AlignRight
                                                           : Qt::AlignHCenter;
                aligned = true;
            } else if (c == QLatin1Char('|')) {
                column.separator = true;
            } else if (c == QLatin1Char('M')) {
                column.resizable = true;
            } else {
                break;
            }
            ++i;
        }
        // A text between two marks: the heading (~) or the picture (@).
        const auto enclosed = [&](QChar mark, QString& into) {
            if (i >= n || format.at(i) != mark) {
                return true;
            }
            const qsizetype end = format.indexOf(mark, i + 1);
            if (end < 0) {
                return false;
            }
            into = format.mid(i + 1, end - i - 1);
            i = end + 1;
            return true;
        };
        if (!enclosed(QLatin1Char('~'), column.heading) ||
            !enclosed(QLatin1Char('@'), column.picture)) {
            return unreadable();
        }
        // Only the next column's width may follow. A picture written before its heading, as in
        // "10L@d1@~Date~", stops at the "~" and is refused.
        if (i < n && !format.at(i).isDigit()) {
            return unreadable();
        }
        columns.push_back(column);
    }
    return columns;
}

} // namespace vocalert::runtime
