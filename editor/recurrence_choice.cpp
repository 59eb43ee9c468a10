/*
 * Translates between a recurrence rule's text and the plain values a window edits, and works out
 * which moments a choice would give. Reading starts from defaults taken from a start date and
 * overwrites them with the parts the rule names; a rule that does not fit is carried as trimmed
 * text instead. A preview goes through the text as well: it writes the rule, has the store parse
 * it, finds the first occurrence and lists the series from there. Nothing is remembered between
 * calls.
 */
#include "editor/recurrence_choice.h"

#include <QStringList>

#include <algorithm>

namespace vocalert::editor {

namespace {

// Monday first, so index + 1 is Qt's dayOfWeek() number and the same index serves
// RecurrenceChoice::days.
const std::array<QLatin1String, 7> DayCodes = {
    QLatin1String("MO"), QLatin1String("TU"), QLatin1String("WE"), QLatin1String("TH"),
    QLatin1String("FR"), QLatin1String("SA"), QLatin1String("SU")};

constexpr std::array<bool, 7> WorkingDays = {true, true, true, true, true, false, false};

// The weekday of a code (1 Monday .. 7 Sunday), 0 for none.
int dayOfCode(const QString& code) {
    for (std::size_t i = 0; i < DayCodes.size(); ++i) {
        if (code == DayCodes[i]) {
            return int(i) + 1;
        }
    }
    return 0;
}

// The clamp keeps the index inside the table: 0 gives MO and 9 gives SU.
QString dayCode(int weekday) {
    return DayCodes[std::size_t(std::clamp(weekday, 1, 7) - 1)];
}

// The parts of a rule by name; nothing when a part is written twice or has no value.
std::optional<std::vector<std::pair<QString, QString>>> partsOf(const QString& text) {
    std::vector<std::pair<QString, QString>> parts;
    for (const QString& part : text.trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // A missing "=" gives -1 and an empty name gives 0, so one test refuses both; the second
        // test refuses "COUNT=".
        if (equals <= 0 || equals == part.size() - 1) {
            return std::nullopt;
        }
        // Names and values are both put in capitals here, so the comparisons further on need only
        // one spelling.
        const QString name = part.left(equals).toUpper();
        for (const auto& seen : parts) {
            if (seen.first == name) {
                return std::nullopt;
            }
        }
        parts.emplace_back(name, part.mid(equals + 1).toUpper());
    }
    return parts;
}

// A whole number in [low, high], or nothing.
std::optional<int> numberIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// BYDAY=2TU or -1FR: the week of the month and the weekday.
bool readNumberedDay(const QString& value, RecurrenceChoice& choice) {
    if (value.size() < 3) {
        return false;
    }
    const int weekday = dayOfCode(value.right(2));
    // "-1FR" splits into "-1" and "FR". The range lets 0 through, which the next test refuses;
    // "5FR" and "2TU,3WE" fail as well.
    const std::optional<int> week = numberIn(value.chopped(2), -1, 4);
    if (weekday == 0 || !week || *week == 0) {
        return false;
    }
    choice.weekOfMonth = *week;
    choice.weekday = weekday;
    return true;
}

// BYDAY=MO,TH: the days ticked.
bool readDays(const QString& value, RecurrenceChoice& choice) {
    // The caller's choice already has the start's weekday ticked; without this it would be added
    // to the rule's own days.
    choice.days = {};
    for (const QString& code : value.split(QLatin1Char(','))) {
        const int weekday = dayOfCode(code);
        if (weekday == 0) {
            return false;
        }
        choice.days[std::size_t(weekday - 1)] = true;
    }
    return true;
}

bool readUntil(const QString& value, RecurrenceChoice& choice) {
    // Only the date is kept. The lengths accepted below are those of a bare date (8), a date with
    // a time (15) and the same with a trailing Z (16).
    const QDate date = QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd"));
    if (!date.isValid() || (value.size() != 8 && value.size() != 15 && value.size() != 16)) {
        return false;
    }
    choice.end = EndKind::OnDate;
    choice.until = date;
    return true;
}

// Reads what the window can show of a rule into `choice`; false for anything else.
bool readChoice(const QString& text, RecurrenceChoice& choice) {
    const auto parts = partsOf(text);
    if (!parts || parts->empty()) {
        return false;
    }
    QString frequency;
    QString byDay;
    QString byMonthDay;
    // The parts may come in any order, so BYDAY and BYMONTHDAY are only held here: how BYDAY is
    // read depends on the frequency, a list of days for WEEKLY but a numbered day for MONTHLY.
    for (const auto& [name, value] : *parts) {
        if (name == QLatin1String("FREQ")) {
            frequency = value;
        } else if (name == QLatin1String("INTERVAL")) {
            const std::optional<int> interval = numberIn(value, 1, IntervalMax);
            if (!interval) {
                return false;
            }
            choice.interval = *interval;
        } else if (name == QLatin1String("COUNT")) {
            const std::optional<int> count = numberIn(value, 1, CountMax);
            // An end other than Never means UNTIL was read before; the UNTIL branch tests the
            // same, so a rule with both is refused in either order.
            if (!count || choice.end != EndKind::Never) {
                return false;
            }
            choice.end = EndKind::AfterCount;
            choice.count = *count;
        } else if (name == QLatin1String("UNTIL")) {
            if (choice.end != EndKind::Never || !readUntil(value, choice)) {
                return false;
            }
        } else if (name == QLatin1String("BYDAY")) {
            byDay = value;
        } else if (name == QLatin1String("BYMONTHDAY")) {
            byMonthDay = value;
        } else {
            // One part without a control refuses the whole rule; skipping it would change the
            // rule's meaning once the choice is written back.
            return false;
        }
    }
    // partsOf() refuses empty values, so an empty string here means that the part was absent.
    if (frequency == QLatin1String("DAILY") && byDay.isEmpty() && byMonthDay.isEmpty()) {
        choice.repeat = RepeatKind::Daily;
        return true;
    }
    if (frequency == QLatin1String("YEARLY") && byDay.isEmpty() && byMonthDay.isEmpty()) {
        choice.repeat = RepeatKind::Yearly;
        return true;
    }
    if (frequency == QLatin1String("WEEKLY") && byMonthDay.isEmpty()) {
        // Without BYDAY the weekday of the start stays ticked.
        if (!byDay.isEmpty() && !readDays(byDay, choice)) {
            return false;
        }
        choice.repeat = choice.days == WorkingDays ? RepeatKind::Weekdays : RepeatKind::Weekly;
        return true;
    }
    // A monthly rule with neither BYDAY nor BYMONTHDAY also comes here and keeps the start's day
    // of the month. A list such as "1,15" is no number and is refused.
    if (frequency == QLatin1String("MONTHLY") && byDay.isEmpty()) {
        if (!byMonthDay.isEmpty()) {
            const std::optional<int> day = numberIn(byMonthDay, -1, 31);
            if (!day || *day == 0) {
                return false;
            }
            choice.monthDay = *day;
        }
        choice.repeat = RepeatKind::MonthlyOnDay;
        return true;
    }
    if (frequency == QLatin1String("MONTHLY") && byMonthDay.isEmpty()) {
        // BYDAY cannot be empty here, as the branch above took that case. The choice may be half
        // filled when the read fails, so callers must drop it on false.
        choice.repeat = RepeatKind::MonthlyOnWeekday;
        return readNumberedDay(byDay, choice);
    }
    return false;
}

QString every(int interval, const QString& one, const QString& many) {
    return interval <= 1 ? one : QStringLiteral("Every %1 %2").arg(interval).arg(many);
}

} // namespace

// For a start on the 14th, a Tuesday: the second box is ticked, monthDay is 14, weekday is 2 and
// weekOfMonth is (14 - 1) / 7 + 1 = 2. The repeat stays None, so these are only proposals.
RecurrenceChoice choiceStartingOn(const QDate& start) {
    const QDate date = start.isValid() ? start : QDate::currentDate();
    RecurrenceChoice choice;
    choice.days[std::size_t(date.dayOfWeek() - 1)] = true;
    choice.monthDay = date.day();
    choice.weekday = date.dayOfWeek();
    // The fifth of a weekday in a month is its last.
    choice.weekOfMonth = date.day() > 28 ? -1 : (date.day() - 1) / 7 + 1;
    // Has no effect while the end is Never. Qt shortens to the month's last day where needed, so
    // 31 March gives 30 April.
    choice.until = date.addMonths(1);
    return choice;
}

// Two switches, because the end and the interval stand between the frequency and the BY parts.
// Weekly on Monday and Thursday, every 2 weeks, 10 times gives
// "FREQ=WEEKLY;COUNT=10;INTERVAL=2;BYDAY=MO,TH".
QString ruleText(const RecurrenceChoice& choice) {
    QStringList parts;
    switch (choice.repeat) {
    case RepeatKind::None:
        return {};
    case RepeatKind::Other:
        // The text already holds its own end and interval; those fields of the choice are not
        // looked at.
        return choice.otherRule;
    case RepeatKind::Daily:
        parts << QStringLiteral("FREQ=DAILY");
        break;
    case RepeatKind::Weekdays:
    case RepeatKind::Weekly:
        parts << QStringLiteral("FREQ=WEEKLY");
        break;
    case RepeatKind::MonthlyOnDay:
    case RepeatKind::MonthlyOnWeekday:
        parts << QStringLiteral("FREQ=MONTHLY");
        break;
    case RepeatKind::Yearly:
        parts << QStringLiteral("FREQ=YEARLY");
        break;
    }
    // The end of the last day: an occurrence that day plays whatever its time.
    if (choice.end == EndKind::OnDate && choice.until.isValid()) {
        parts << QStringLiteral("UNTIL=") + choice.until.toString(QStringLiteral("yyyyMMdd")) +
                     QStringLiteral("T235959");
    } else if (choice.end == EndKind::AfterCount) {
        parts << QStringLiteral("COUNT=%1").arg(std::clamp(choice.count, 1, CountMax));
    }
    // An interval of 1 is the standard's default and is left out.
    if (choice.interval > 1) {
        parts << QStringLiteral("INTERVAL=%1").arg(std::min(choice.interval, IntervalMax));
    }
    switch (choice.repeat) {
    case RepeatKind::Weekdays:
    case RepeatKind::Weekly: {
        const std::array<bool, 7>& days =
            choice.repeat == RepeatKind::Weekdays ? WorkingDays : choice.days;
        QStringList codes;
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (days[i]) {
                codes << DayCodes[i];
            }
        }
        // With no day ticked the part is left out whole, since a "BYDAY=" without a value would
        // not be a valid part.
        if (!codes.isEmpty()) {
            parts << QStringLiteral("BYDAY=") + codes.join(QLatin1Char(','));
        }
        break;
    }
    case RepeatKind::MonthlyOnDay:
        parts << QStringLiteral("BYMONTHDAY=%1").arg(choice.monthDay);
        break;
    case RepeatKind::MonthlyOnWeekday:
        parts << QStringLiteral("BYDAY=%1").arg(choice.weekOfMonth) + dayCode(choice.weekday);
        break;
    default:
        break;
    }
    return parts.join(QLatin1Char(';'));
}

RecurrenceChoice choiceOfRule(const QString& text, const QDate& start) {
    RecurrenceChoice choice = choiceStartingOn(start);
    if (text.trimmed().isEmpty()) {
        return choice;
    }
    // Read into a copy: a refused rule may already have changed the interval or the end, and the
    // Other choice must keep the start's defaults.
    RecurrenceChoice read = choice;
    if (readChoice(text, read)) {
        return read;
    }
    choice.repeat = RepeatKind::Other;
    choice.otherRule = text.trimmed();
    return choice;
}

QString summaryOf(const RecurrenceChoice& choice) {
    switch (choice.repeat) {
    case RepeatKind::None:
        return QStringLiteral("Does not recur");
    case RepeatKind::Daily:
        return every(choice.interval, QStringLiteral("Daily"), QStringLiteral("days"));
    case RepeatKind::Weekdays:
        return every(choice.interval, QStringLiteral("Weekdays"), QStringLiteral("weeks"));
    case RepeatKind::Weekly:
        return every(choice.interval, QStringLiteral("Weekly"), QStringLiteral("weeks"));
    case RepeatKind::MonthlyOnDay:
    case RepeatKind::MonthlyOnWeekday:
        return every(choice.interval, QStringLiteral("Monthly"), QStringLiteral("months"));
    case RepeatKind::Yearly:
        return every(choice.interval, QStringLiteral("Yearly"), QStringLiteral("years"));
    case RepeatKind::Other:
        return QStringLiteral("Own rule");
    }
    return {};
}

std::optional<store::WallMoment> firstOccurrence(const store::RecurrenceRule& rule,
                                                 const store::WallMoment& from) {
    // Every occurrence keeps the start's time of day: "later than the day before at that
    // time" is "on the day or after".
    const std::vector<store::WallMoment> first =
        rule.occurrencesAfter(from, {from.date.addDays(-1), from.time}, 1);
    if (first.empty()) {
        return std::nullopt;
    }
    return first.front();
}

// The series is counted afresh from `first`, so a COUNT includes it. The rule gives only moments
// after `first`, which is therefore added by hand: a count of 5 asks the rule for 4 more.
std::vector<store::WallMoment> seriesFrom(const store::RecurrenceRule& rule,
                                          const store::WallMoment& first, int count) {
    std::vector<store::WallMoment> series;
    if (count <= 0) {
        return series;
    }
    series.push_back(first);
    for (const store::WallMoment& next : rule.occurrencesAfter(first, first, count - 1)) {
        series.push_back(next);
    }
    return series;
}

// The checks run from the cheapest to the one that needs a parsed rule, and the first that fails
// gives the note. A refused choice comes back without a rule or occurrences; None also has no rule
// but stays keepable.
RecurrencePreview previewOf(const RecurrenceChoice& choice, const RecurrenceStart& start,
                            int count) {
    RecurrencePreview preview;
    if (choice.repeat == RepeatKind::None) {
        return preview;
    }
    if (!start.date.isValid()) {
        preview.keepable = false;
        preview.note = QStringLiteral("Recurring needs a first date: enter one in the form.");
        return preview;
    }
    // Must come before the rule is written: ruleText() would leave out BYDAY, and the plain weekly
    // rule would no longer show that no day was ticked.
    if ((choice.repeat == RepeatKind::Weekly && choice.days == std::array<bool, 7>{})) {
        preview.keepable = false;
        preview.note = QStringLiteral("Tick the days of the week it plays on.");
        return preview;
    }
    store::RuleError error = store::RuleError::Malformed;
    preview.rule = store::RecurrenceRule::parse(ruleText(choice), &error);
    if (!preview.rule) {
        preview.keepable = false;
        preview.note = QStringLiteral("This rule cannot be used for a reminder.");
        return preview;
    }
    const store::WallMoment from{start.date, start.time.value_or(QTime(0, 0))};
    const std::optional<store::WallMoment> first = firstOccurrence(*preview.rule, from);
    if (!first) {
        // It parsed, but a choice that is not kept must not hand out a rule.
        preview.rule.reset();
        preview.keepable = false;
        preview.note = QStringLiteral("The rule ends before it would ever play.");
        return preview;
    }
    preview.occurrences = seriesFrom(*preview.rule, *first, count);
    // Both notes below leave the choice keepable, and the moved date goes before the missing time.
    // With a form date on a Wednesday and only Monday ticked, the first occurrence is five days
    // later.
    if (first->date != start.date) {
        preview.note = QStringLiteral("The reminder moves to its first occurrence, %1.")
                           .arg(first->date.toString(QStringLiteral("ddd M/d/yy")));
    } else if (!start.time) {
        preview.note = QStringLiteral("No time entered: it will not play until one is.");
    }
    return preview;
}

} // namespace vocalert::editor
