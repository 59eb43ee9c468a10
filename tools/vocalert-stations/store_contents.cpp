/*
 * Takes a store's whole contents into memory and answers questions about them from there.
 * readContents walks the records to the end of one run, then asks the store's side tables for the
 * marks and lists, and gives up at the first read that fails, so a caller gets either everything
 * or a failure. The description and the wave-file names are worked out from the lists in memory,
 * without going back to the store.
 */
#include "store_contents.h"

#include "core/ansi_text.h"
#include "core/error_state.h"
#include "store/reminder_record.h"
#include "store/side_tables.h"

#include <QSet>

namespace stations_tool {

using vocalert::store::Bound;
using vocalert::store::Direction;
using vocalert::store::Order;
using vocalert::store::ReminderBackend;
using vocalert::store::Result;
using vocalert::store::Status;

namespace {

QString counted(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// Every record of the store in record order; the failure of the run otherwise.
Result<std::vector<vocalert::store::schema::StoredRow>> readRows(ReminderBackend& store) {
    std::vector<vocalert::store::schema::StoredRow> rows;
    Result<std::unique_ptr<vocalert::store::RowRun>> run =
        store.startRun(Order::Record, Direction::Forward, Bound{});
    if (!run.ok()) {
        return run.status();
    }
    if (!run.value()) {
        return rows; // no record
    }
    for (;;) {
        Result<std::optional<vocalert::store::schema::StoredRow>> row = run.value()->step();
        if (!row.ok()) {
            return row.status();
        }
        // An empty optional ends the run. A step that fails midway returns its status instead, so
        // rows already gathered are dropped and never pass for the whole store.
        if (!*row) {
            return rows;
        }
        rows.push_back(**row);
    }
}

} // namespace

QString StoreContents::described() const {
    QStringList parts;
    if (!rows.empty()) {
        parts << counted(qsizetype(rows.size()), "reminder", "reminders");
    }
    if (!missed.empty()) {
        parts << counted(qsizetype(missed.size()), "missed reminder", "missed reminders");
    }
    if (!snoozes.empty()) {
        parts << counted(qsizetype(snoozes.size()), "snooze", "snoozes");
    }
    if (!recurrences.empty()) {
        parts << counted(qsizetype(recurrences.size()), "recurrence rule", "recurrence rules");
    }
    // Marks are not counted, so a store with marks alone is described as "nothing", in step with
    // holdsReminders().
    if (parts.isEmpty()) {
        return QStringLiteral("nothing");
    }
    // With three parts, the last is taken off, the other two are joined by a comma and " and "
    // goes before the last; a single part leaves the list empty and stands alone.
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last
                           : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QStringList StoreContents::waveFiles() const {
    QStringList names;
    // The set only answers whether a name was met; the list keeps the order. Names differing in
    // case count as two.
    QSet<QString> seen;
    const auto add = [&](const QString& name) {
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    };
    for (const vocalert::store::schema::StoredRow& row : rows) {
        add(vocalert::store::waveFileText(row.record));
    }
    // Snoozes hold the name as ANSI bytes, decoded first so that it can match a record's name.
    for (const vocalert::store::Snooze& snooze : snoozes) {
        add(vocalert::core::fromAnsi(snooze.waveFile));
    }
    return names;
}

Result<StoreContents> readContents(ReminderBackend& store) {
    StoreContents contents;
    Result<std::vector<vocalert::store::schema::StoredRow>> rows = readRows(store);
    if (!rows.ok()) {
        return rows.status();
    }
    contents.rows = std::move(rows.value());
    vocalert::store::SideTables& side = store.sideTables();
    const Result<std::optional<qint64>> scanMark = side.readScanMark();
    if (!scanMark.ok()) {
        return scanMark.status();
    }
    // A missing mark stays an empty optional, distinct from a mark of 0; clearMarks relies on
    // that.
    contents.scanMark = scanMark.value();
    const Result<std::optional<qint64>> seenMark = side.readSeenMark();
    if (!seenMark.ok()) {
        return seenMark.status();
    }
    contents.seenMark = seenMark.value();
    const Result<std::vector<vocalert::store::MissedEntry>> missed = side.readMissed();
    if (!missed.ok()) {
        return missed.status();
    }
    contents.missed = missed.value();
    const Result<std::vector<vocalert::store::Snooze>> snoozes = side.readSnoozes();
    if (!snoozes.ok()) {
        return snoozes.status();
    }
    contents.snoozes = snoozes.value();
    const Result<std::vector<vocalert::store::Recurrence>> recurrences = side.readRecurrences();
    if (!recurrences.ok()) {
        return recurrences.status();
    }
    contents.recurrences = recurrences.value();
    // Reached only after every read succeeded; a failure returns earlier, without clearing the
    // error state.
    vocalert::core::clearError();
    return contents;
}

} // namespace stations_tool
