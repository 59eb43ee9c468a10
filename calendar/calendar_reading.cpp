/*
 * Reads an iCalendar file into an import plan, or refuses it with a reason and a message. The path
 * and the size are checked first, then the raw bytes against the limits, and only then does
 * libical parse them. A property libical could not read refuses the whole file, while an entry
 * that cannot become a reminder only adds a note to the plan. Events and to-dos are gathered
 * calendar by calendar, and repeated texts are numbered last, when all entries are known.
 */
#include "calendar/calendar_reading.h"

#include "calendar/calendar_limits.h"
#include "calendar/entry_reading.h"
#include "calendar/ical_handles.h"
#include "calendar/reminder_text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace vocalert::calendar {

namespace {

// The plan is left empty, so a refused result carries no reminders.
ReadResult refused(Refusal refusal, QString message) {
    ReadResult result;
    result.refusal = refusal;
    result.message = std::move(message);
    return result;
}

// Whole mebibytes only, which suits the limits it prints: 67108864 bytes become "64 MiB".
QString mebibytes(qint64 bytes) {
    return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
}

// The line number of the first byte that is not UTF-8, 0 when all are.
int firstNonUtf8Line(const QByteArray& bytes) {
    // Cutting at line feeds is sound for UTF-8, since that byte never occurs inside a longer
    // sequence. One decoder serves all lines and keeps its state between them.
    QStringDecoder decoder(QStringDecoder::Utf8);
    qsizetype from = 0;
    int line = 1;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        // The line feed is part of the piece, so a sequence broken off at the end of a line is
        // found on that line and not on the next.
        end = end < 0 ? bytes.size() : end + 1;
        // The decoding is lazy: it runs as the result is made into text.
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(from, end - from));
        if (decoder.hasError()) {
            return line;
        }
        from = end;
        ++line;
    }
    return 0;
}

// The limits and the shape that are looked at before libical sees the bytes.
std::optional<ReadResult> outsideLimits(const QByteArray& bytes) {
    if (bytes.size() > MaxCalendarBytes) {
        return refused(Refusal::TooLarge,
                       QStringLiteral("The file is larger than %1, the most a calendar import "
                                      "reads.")
                           .arg(mebibytes(MaxCalendarBytes)));
    }
    // The parser is given a C string, so a NUL inside the bytes would end the calendar there and
    // drop the rest unnoticed.
    if (bytes.contains('\0')) {
        return refused(Refusal::NotText, QStringLiteral("The file is not text: it holds a NUL "
                                                        "byte, so it is no iCalendar file."));
    }
    qsizetype from = 0;
    int entries = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end;
        // The line feed is not counted, but a carriage return before it is.
        if (end - from > MaxLineBytes) {
            return refused(Refusal::LineTooLong,
                           QStringLiteral("A line of the file is longer than %1, the longest a "
                                          "calendar import reads.")
                               .arg(mebibytes(MaxLineBytes)));
        }
        // Trimming takes off the carriage return, so "begin:vevent" ended by CR LF still counts as
        // an entry. The view copies nothing, even for a line of many megabytes.
        const QByteArrayView line = QByteArrayView(bytes).sliced(from, end - from).trimmed();
        if (line.compare("BEGIN:VEVENT", Qt::CaseInsensitive) == 0 ||
            line.compare("BEGIN:VTODO", Qt::CaseInsensitive) == 0) {
            ++entries;
        }
        from = end + 1;
    }
    // Counted from the text, so a file with too many entries is refused before libical builds a
    // tree of them.
    if (entries > MaxCalendarEntries) {
        return refused(Refusal::TooManyEntries,
                       QStringLiteral("The file holds %1 events and to-dos; a calendar import "
                                      "takes at most %2.")
                           .arg(entries)
                           .arg(MaxCalendarEntries));
    }
    if (const int line = firstNonUtf8Line(bytes); line > 0) {
        return refused(Refusal::NotText,
                       QStringLiteral("The file is not UTF-8 text (line %1), as an iCalendar "
                                      "file must be.")
                           .arg(line));
    }
    // Only the first 64 bytes are looked at. After 50 blanks just 14 of the 15 bytes of
    // BEGIN:VCALENDAR would be left, and the file is refused.
    QByteArray start = bytes.left(64).trimmed();
    if (start.startsWith("\xEF\xBB\xBF")) {
        start = start.mid(3);
    }
    if (!start.toUpper().startsWith("BEGIN:VCALENDAR")) {
        return refused(Refusal::NotCalendar,
                       QStringLiteral("The file is no iCalendar file: it does not begin with "
                                      "BEGIN:VCALENDAR."));
    }
    return std::nullopt;
}

// The first property libical could not read, anywhere in the tree.
QString firstError(icalcomponent* component) {
    // libical leaves an error property in the component where it met something unreadable. The
    // component's own are looked at before its children, which are searched in depth. Each level
    // moves only its own component's position, so the recursion does not disturb the loop above
    // it.
    icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
    if (error != nullptr) {
        return QString::fromUtf8(icalproperty_get_xlicerror(error));
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         child != nullptr;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const QString found = firstError(child);
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

// Texts the file holds more than once are told apart: REM:KEY2 keeps each text once.
void numberRepeatedTexts(ImportPlan& plan) {
    QHash<QByteArray, int> seen;
    for (PlannedReminder& planned : plan.reminders) {
        // Reminders without text are left alone, however many there are.
        if (planned.text.isEmpty()) {
            continue;
        }
        const QString original = planned.text;
        // A reference into the hash: the insertion below may move the entries, so count must not
        // be used after it.
        int& count = seen[textKey(original)];
        if (++count == 1) {
            continue;
        }
        QString numbered = numberedText(original, count);
        // Skips numbers that an earlier entry has as its own text. If the text with 2 is already
        // there, the second entry gets 3, and count remembers 3 for the next repeat.
        while (seen.contains(textKey(numbered))) {
            numbered = numberedText(original, ++count);
        }
        // The new text is entered as seen once, so a later entry that has exactly this text is
        // numbered in its turn.
        seen[textKey(numbered)] = 1;
        planned.text = numbered;
        planned.notes << QStringLiteral("another entry has the text \"%1\": this one is "
                                        "\"%2\"")
                             .arg(original, numbered);
    }
}

void readEntries(icalcomponent* calendar, icalcomponent_kind kind, const QDateTime& now,
                 ImportPlan& plan) {
    for (icalcomponent* entry = icalcomponent_get_first_component(calendar, kind); entry != nullptr;
         entry = icalcomponent_get_next_component(calendar, kind)) {
        QString whyNot;
        std::optional<PlannedReminder> planned = readEntry(entry, now, whyNot);
        if (planned) {
            plan.reminders.push_back(std::move(*planned));
        } else {
            // An entry that gives no reminder does not stop the others: its reason goes into the
            // plan's notes.
            plan.notes << whyNot;
        }
    }
}

} // namespace

ReadResult readCalendar(const QByteArray& bytes, const QDateTime& now) {
    if (std::optional<ReadResult> refusal = outsideLimits(bytes)) {
        return std::move(*refusal);
    }
    // Keeps libical from aborting the program on malformed input, so errors come back as values
    // that can be refused.
    icalerror_set_errors_are_fatal(0);
    const Component root(icalparser_parse_string(bytes.constData()));
    // Clears what parsing may have left in libical's error state, so it is not mistaken later for
    // an error of an entry.
    icalerror_clear_errno();
    if (!root) {
        return refused(Refusal::NotCalendar,
                       QStringLiteral("The file is no iCalendar file: libical found no "
                                      "calendar in it."));
    }
    // Several calendars in one file come under one root of libical's.
    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else {
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c != nullptr;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            calendars.push_back(c);
        }
    }
    if (calendars.empty()) {
        return refused(Refusal::NotCalendar,
                       QStringLiteral("The file is no iCalendar file: it holds no VCALENDAR."));
    }
    // Done before an entry is read, so a damaged file is refused whole and not imported in part.
    if (const QString error = firstError(root.get()); !error.isEmpty()) {
        return refused(Refusal::Damaged, QStringLiteral("The file is damaged: %1.").arg(error));
    }
    ReadResult result;
    for (icalcomponent* calendar : calendars) {
        // In each calendar the events come before the to-dos. This order also decides which of two
        // equal texts keeps its wording: the first one read.
        readEntries(calendar, ICAL_VEVENT_COMPONENT, now, result.plan);
        readEntries(calendar, ICAL_VTODO_COMPONENT, now, result.plan);
    }
    numberRepeatedTexts(result.plan);
    return result;
}

ReadResult readCalendarFile(const QString& path, const QDateTime& now) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return refused(Refusal::NotAFile, QStringLiteral("There is no file \"%1\".").arg(path));
    }
    if (!info.isFile()) {
        return refused(Refusal::NotAFile,
                       QStringLiteral("\"%1\" is not a regular file.").arg(path));
    }
    if (info.size() > MaxCalendarBytes) {
        return refused(Refusal::TooLarge,
                       QStringLiteral("The file is larger than %1, the most a calendar import "
                                      "reads.")
                           .arg(mebibytes(MaxCalendarBytes)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused(Refusal::NotAFile,
                       QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString()));
    }
    // A file that grows while it is read is still read only up to the limit, and one byte.
    const QByteArray bytes = file.read(MaxCalendarBytes + 1);
    // The extra byte makes a file that has grown 67108865 bytes long, one over the limit, so the
    // size check refuses it. Without it the file would be cut at the limit and read as if
    // complete.
    return readCalendar(bytes, now);
}

} // namespace vocalert::calendar
