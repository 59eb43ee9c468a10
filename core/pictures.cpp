/*
 * Turns numbers, day numbers and time values into display text, and typed text back into values,
 * as a short picture text directs. readPicture alone parses picture texts: the overloads that take
 * a string run it first and hand the resulting Picture to their counterparts, which choose a small
 * helper by its kind. Text that cannot be read comes back as an empty optional. No results are
 * kept between calls, but a two-digit year is read relative to today, so the same typed date can
 * mean another year later on.
 */
#include "core/pictures.h"

#include "core/clock.h"

#include "core/date_time.h"

#include <QRegularExpression>

#include <array>

namespace vocalert::core {

namespace {

constexpr int MaxTextPlaces = 65535;
constexpr int MaxNumberPlaces = 19; // every non-negative qint64 fits

// Shared by formatLongDate and monthOfName, so a month written by one is understood by the other.
// The order matters: both take the index as the month number less one.
const std::array<QString, 12>& monthNames() {
    static const std::array<QString, 12> names{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

// The width after a picture's letter: "30" of "s30". Nothing for no digits or out of range.
std::optional<int> widthOf(QStringView digits, int maxWidth) {
    // Five digits are enough for the larger limit, 65535, and keep toInt far from overflow.
    // "s99999" passes here and is refused by the range check below.
    if (digits.isEmpty() || digits.size() > 5) {
        return std::nullopt;
    }
    for (const QChar c : digits) {
        if (!c.isDigit()) {
            return std::nullopt;
        }
    }
    const int width = digits.toInt();
    if (width < 1 || width > maxWidth) {
        return std::nullopt;
    }
    return width;
}

// "p<<####p": blank places, then digit places, between two p's.
std::optional<Picture> readPattern(QStringView inner) {
    // For "p<<####p" the inner text is "<<####": two blank places, then i runs on to 6, which
    // gives 4 digit places and a width of 6.
    qsizetype i = 0;
    while (i < inner.size() && inner[i] == QLatin1Char('<')) {
        ++i;
    }
    const qsizetype blankPlaces = i;
    while (i < inner.size() && inner[i] == QLatin1Char('#')) {
        ++i;
    }
    const qsizetype digitPlaces = i - blankPlaces;
    // Stopping before the end means a stray character or a '<' after a '#'.
    if (i != inner.size() || digitPlaces == 0 || inner.size() > MaxNumberPlaces) {
        return std::nullopt;
    }
    return Picture{PictureKind::Pattern, static_cast<int>(inner.size()),
                   static_cast<int>(digitPlaces)};
}

QString formatNumber(int places, qint64 value) {
    const QString digits = QString::number(value);
    // With 3 places 42 gives " 42", while 1234 and every negative number give "###".
    if (value < 0 || digits.size() > places) {
        return QString(places, QLatin1Char('#'));
    }
    return digits.rightJustified(places, QLatin1Char(' '));
}

QString formatPattern(const Picture& picture, qint64 value) {
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // The magnitude as unsigned, so that the smallest qint64 keeps all its digits too.
    const quint64 magnitude =
        value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    // Zeros are filled in before the sign is added, so that the sign stays in front of them: -5
    // with "p<<####p" goes from "0005" to "-0005" to " -0005".
    const QString digits =
        QString::number(magnitude).rightJustified(picture.digitPlaces, QLatin1Char('0'));
    return QString(sign + digits).rightJustified(picture.places, QLatin1Char(' '));
}

QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString formatShortDate(const QDate& date) {
    return twoDigits(date.month()) + QLatin1Char('/') + twoDigits(date.day()) + QLatin1Char('/') +
           twoDigits(date.year() % 100);
}

// Needs a valid date: an invalid one has month 0 and would index before the start of the table.
// formatPicture checks this before it calls.
QString formatLongDate(const QDate& date) {
    return monthNames()[date.month() - 1] + QLatin1Char(' ') + QString::number(date.day()) +
           QStringLiteral(", ") + QString::number(date.year());
}

QString formatTime(const QTime& time, bool withSeconds) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1; only the ending tells midnight from noon.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    QString text = QString::number(hour12) + QLatin1Char(':') + twoDigits(time.minute());
    if (withSeconds) {
        text += QLatin1Char(':') + twoDigits(time.second());
    }
    return text + (time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Digits, nothing else, as a non-negative number that fits a qint64.
std::optional<qint64> readDigits(QStringView text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        // toLongLong by itself would accept a sign, so "-5" and "+5" have to be stopped here.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    // Digits alone can still be too many: 9223372036854775808 is one past the largest qint64,
    // clears ok and gives nothing.
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The full year of a typed year: four digits as they are; two digits in the hundred years
// around today's, from 45 years back to 54 ahead (reminders are set for days to come:
// in 2026 "80" is 2080, "96" still 1996).
int fullYear(QStringView typed) {
    const int year = typed.toInt();
    if (typed.size() == 4) {
        return year;
    }
    const QDate now = dateOfDay(today());
    const int first = (now.isValid() ? now.year() : QDate::currentDate().year()) - 45;
    // In 2026 first is 1981, so "80" begins as 1980, lies before the window and moves to 2080,
    // while "96" stays 1996. One step of 100 is enough, because full starts in the same century as
    // first.
    int full = first / 100 * 100 + year;
    if (full < first) {
        full += 100;
    }
    return full;
}

std::optional<qint64> dayOf(int year, int month, int day) {
    // QDate does not roll 2/29/97 over into March but holds it as invalid; the NoDate test then
    // makes it a refusal, so a mistyped date does not pass for an empty one.
    const QDate date(year, month, day);
    const qint32 number = dayNumber(date);
    if (number == NoDate) {
        return std::nullopt;
    }
    return number;
}

std::optional<qint64> parseShortDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})$)"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return dayOf(fullYear(match.capturedView(3)), match.capturedView(1).toInt(),
                 match.capturedView(2).toInt());
}

std::optional<int> monthOfName(QStringView name) {
    // Two letters can be ambiguous: "ju" begins June and July, "ma" March and May. From three
    // letters on at most one name fits, so the first hit is the only one.
    if (name.size() < 3) {
        return std::nullopt;
    }
    for (int i = 0; i < 12; ++i) {
        if (monthNames()[i].startsWith(name, Qt::CaseInsensitive)) {
            return i + 1;
        }
    }
    return std::nullopt;
}

std::optional<qint64> parseLongDate(const QString& text) {
    // A comma or a blank must part day and year; without that rule "Oct 31996" could be split in
    // two ways.
    static const QRegularExpression form(
        QStringLiteral(R"(^([A-Za-z]+)\.?\s+([0-9]{1,2})(?:\s*,\s*|\s+)([0-9]{2}|[0-9]{4})$)"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto month = monthOfName(match.capturedView(1));
    if (!month) {
        return std::nullopt;
    }
    return dayOf(fullYear(match.capturedView(3)), *month, match.capturedView(2).toInt());
}

std::optional<qint64> parseTime(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?\s*([AaPp][Mm])?$)"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int hour = match.capturedView(1).toInt();
    const int minute = match.capturedView(2).toInt();
    const int second = match.capturedView(3).isEmpty() ? 0 : match.capturedView(3).toInt();
    const QStringView marker = match.capturedView(4);
    if (!marker.isEmpty()) {
        // With a marker, hours 0 and 13 are refused here. Without one the hour goes on as typed,
        // and the QTime check below refuses 24 and more.
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        const bool pm = marker.startsWith(QLatin1Char('P'), Qt::CaseInsensitive);
        // The remainder turns 12 into 0 first, so 12:05AM becomes 0:05, 12:05PM stays 12:05 and
        // 5:30PM becomes 17:30.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return timeValue(time);
}

} // namespace

std::optional<Picture> readPicture(const QString& picture) {
    if (picture.isEmpty()) {
        return std::nullopt;
    }
    const QString lower = picture.toLower();
    if (lower == QLatin1String("d1")) {
        return Picture{PictureKind::ShortDate};
    }
    if (lower == QLatin1String("d4")) {
        return Picture{PictureKind::LongDate};
    }
    if (lower == QLatin1String("t3")) {
        return Picture{PictureKind::ShortTime};
    }
    if (lower == QLatin1String("t6")) {
        return Picture{PictureKind::LongTime};
    }
    // A view into lower, which has to stay alive while rest is used; the Picture returned holds
    // only numbers.
    const QStringView rest = QStringView(lower).mid(1);
    switch (lower.front().unicode()) {
    case 's':
        if (const auto width = widthOf(rest, MaxTextPlaces)) {
            return Picture{PictureKind::Text, *width};
        }
        return std::nullopt;
    case 'n':
        if (const auto width = widthOf(rest, MaxNumberPlaces)) {
            return Picture{PictureKind::Number, *width};
        }
        return std::nullopt;
    case 'p':
        if (rest.size() >= 2 && rest.back() == QLatin1Char('p')) {
            return readPattern(rest.chopped(1));
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool isPicture(const QString& picture) {
    return readPicture(picture).has_value();
}

QString formatPicture(const Picture& picture, qint64 value) {
    switch (picture.kind) {
    case PictureKind::Text:
        // The digits are treated as text and lose their right end when too long: 12345 with "s3"
        // shows "123".
        return formatText(picture, QString::number(value));
    case PictureKind::Number:
        return formatNumber(picture.places, value);
    case PictureKind::Pattern:
        return formatPattern(picture, value);
    case PictureKind::ShortDate:
    case PictureKind::LongDate: {
        const QDate date = dateOfDay(value);
        if (!date.isValid()) {
            return {};
        }
        return picture.kind == PictureKind::ShortDate ? formatShortDate(date)
                                                      : formatLongDate(date);
    }
    case PictureKind::ShortTime:
    case PictureKind::LongTime: {
        const QTime time = timeOfValue(value);
        if (!time.isValid()) {
            return {};
        }
        return formatTime(time, picture.kind == PictureKind::LongTime);
    }
    }
    return {};
}

QString formatPicture(const QString& picture, qint64 value) {
    const auto parsed = readPicture(picture);
    return parsed ? formatPicture(*parsed, value) : QString();
}

QString formatText(const Picture& picture, const QString& text) {
    if (picture.kind != PictureKind::Text) {
        return text;
    }
    return text.leftJustified(picture.places, QLatin1Char(' '), true);
}

QString formatText(const QString& picture, const QString& text) {
    const auto parsed = readPicture(picture);
    return parsed ? formatText(*parsed, text) : text;
}

std::optional<qint64> parsePicture(const Picture& picture, const QString& text) {
    // Tested before the rule for empty text, so that a text picture gives nothing even then, not
    // 0.
    if (picture.kind == PictureKind::Text) {
        return std::nullopt;
    }
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        return 0;
    }
    switch (picture.kind) {
    case PictureKind::Number: {
        const auto value = readDigits(typed);
        // The width is measured on the value, not on what was typed: "n3" takes "0007" as 7 but
        // refuses "1234". Whatever is accepted here formatNumber can show without '#'.
        if (!value || QString::number(*value).size() > picture.places) {
            return std::nullopt;
        }
        return value;
    }
    case PictureKind::Pattern:
        // No width check is needed, since formatPattern shows all digits of a number wider than
        // its pattern.
        return readDigits(typed);
    case PictureKind::ShortDate:
        return parseShortDate(typed);
    case PictureKind::LongDate:
        return parseLongDate(typed);
    case PictureKind::ShortTime:
    case PictureKind::LongTime:
        return parseTime(typed);
    case PictureKind::Text:
        break;
    }
    return std::nullopt;
}

std::optional<qint64> parsePicture(const QString& picture, const QString& text) {
    const auto parsed = readPicture(picture);
    return parsed ? parsePicture(*parsed, text) : std::nullopt;
}

} // namespace vocalert::core
