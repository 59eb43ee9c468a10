// RecurrenceWindow, the procedure: binds the window's controls to a RecurrenceChoice, keeps
// the controls a kind does not use greyed, and shows the preview after every change.
#include "editor/recurrence_window.h"

#include "core/date_time.h"
#include "core/pictures.h"
#include "runtime/error_beep.h"
#include "runtime/window.h"
#include "shell/procedure.h"

namespace vocalert::editor {

using runtime::EventKind;

namespace {

struct KindValue {
    RepeatKind kind;
    QLatin1String value;
};

const std::array<KindValue, 7> KindValues = {{
    {RepeatKind::None, QLatin1String("none")},
    {RepeatKind::Daily, QLatin1String("daily")},
    {RepeatKind::Weekdays, QLatin1String("weekdays")},
    {RepeatKind::Weekly, QLatin1String("weekly")},
    {RepeatKind::MonthlyOnDay, QLatin1String("monthday")},
    {RepeatKind::MonthlyOnWeekday, QLatin1String("monthweek")},
    {RepeatKind::Yearly, QLatin1String("yearly")},
}};

QString kindValue(RepeatKind kind) {
    for (const KindValue& k : KindValues) {
        if (k.kind == kind) {
            return k.value;
        }
    }
    return {}; // Other: no radio is on
}

std::optional<RepeatKind> kindOfValue(const QString& value) {
    for (const KindValue& k : KindValues) {
        if (k.value == value) {
            return k.kind;
        }
    }
    return std::nullopt;
}

QString endValue(EndKind end) {
    switch (end) {
    case EndKind::Never:
        return QStringLiteral("never");
    case EndKind::OnDate:
        return QStringLiteral("date");
    case EndKind::AfterCount:
        return QStringLiteral("count");
    }
    return {};
}

QString unitOf(RepeatKind kind) {
    switch (kind) {
    case RepeatKind::Daily:
        return QStringLiteral("day(s)");
    case RepeatKind::Weekdays:
    case RepeatKind::Weekly:
        return QStringLiteral("week(s)");
    case RepeatKind::MonthlyOnDay:
    case RepeatKind::MonthlyOnWeekday:
        return QStringLiteral("month(s)");
    case RepeatKind::Yearly:
        return QStringLiteral("year(s)");
    default:
        return {};
    }
}

// One line of the preview: "Mon 1/11/27   9:12PM", as the form's pictures show them.
QString previewLine(const store::WallMoment& moment, bool withTime) {
    QString line = moment.date.toString(QStringLiteral("ddd ")) +
                   core::formatPicture(QStringLiteral("d1"), core::dayNumber(moment.date));
    if (withTime) {
        line += QStringLiteral("   ") +
                core::formatPicture(QStringLiteral("t3"), core::timeValue(moment.time));
    }
    return line;
}

class Binding {
public:
    Binding(runtime::Window& window, RecurrenceChoice& choice, const RecurrenceStart& start)
        : window_(window), choice_(choice), start_(start) {}

    void bind() {
        RecurrenceChoice& c = choice_;
        window_.control(FieldRepeats)
            ->bind([&c] { return kindValue(c.repeat); },
                   [&c](const QString& value) {
                       if (const std::optional<RepeatKind> kind = kindOfValue(value)) {
                           c.repeat = *kind;
                       }
                   });
        window_.control(FieldEvery)
            ->bindNumber([&c] { return qint64(c.interval); },
                         [&c](qint64 n) { c.interval = int(n); });
        for (int i = 0; i < 7; ++i) {
            const auto day = std::size_t(i);
            window_.control(FieldMonday + i)
                ->bind(
                    [&c, day] { return c.days[day] ? QStringLiteral("1") : QStringLiteral("0"); },
                    [&c, day](const QString& v) { c.days[day] = v == QLatin1String("1"); });
        }
        window_.control(FieldMonthDay)
            ->bindNumber([&c] { return qint64(c.monthDay > 0 ? c.monthDay : 31); },
                         [&c](qint64 n) { c.monthDay = int(n); });
        window_.control(FieldLastDay)
            ->bind([&c] { return c.monthDay < 0 ? QStringLiteral("1") : QStringLiteral("0"); },
                   [this, &c](const QString& v) {
                       const int shown = int(window_.spin(FieldMonthDay)->value());
                       c.monthDay = v == QLatin1String("1") ? -1 : std::clamp(shown, 1, 31);
                   });
        window_.control(FieldWeekOfMonth)
            ->bind([&c] { return QString::number(c.weekOfMonth); },
                   [&c](const QString& v) { c.weekOfMonth = v.toInt(); });
        window_.control(FieldWeekday)
            ->bind([&c] { return QString::number(c.weekday); },
                   [&c](const QString& v) { c.weekday = std::clamp(v.toInt(), 1, 7); });
        window_.control(FieldEnds)->bind([&c] { return endValue(c.end); },
                                         [&c](const QString& v) {
                                             c.end = v == QLatin1String("date") ? EndKind::OnDate
                                                     : v == QLatin1String("count")
                                                         ? EndKind::AfterCount
                                                         : EndKind::Never;
                                         });
        window_.control(FieldUntil)
            ->bindNumber([&c] { return qint64(core::dayNumber(c.until)); },
                         [&c](qint64 day) { c.until = core::dateOfDay(qint32(day)); });
        window_.control(FieldCount)
            ->bindNumber([&c] { return qint64(c.count); }, [&c](qint64 n) { c.count = int(n); });
    }

    // Greys what the kind and the end do not use, and shows the preview.
    RecurrencePreview show() {
        const RepeatKind kind = choice_.repeat;
        const bool recurs = kind != RepeatKind::None;
        for (int field : {FieldEveryPrompt, FieldEvery, FieldEveryUnit, FieldEnds}) {
            window_.control(field)->setEnabled(recurs && kind != RepeatKind::Other);
        }
        window_.control(FieldEveryUnit)->setText(unitOf(kind));
        window_.control(FieldDaysPrompt)->setEnabled(kind == RepeatKind::Weekly);
        for (int field = FieldMonday; field <= FieldSunday; ++field) {
            window_.control(field)->setEnabled(kind == RepeatKind::Weekly);
        }
        const bool onDay = kind == RepeatKind::MonthlyOnDay;
        window_.control(FieldMonthDayPrompt)->setEnabled(onDay);
        window_.control(FieldMonthDay)->setEnabled(onDay && choice_.monthDay > 0);
        window_.control(FieldLastDay)->setEnabled(onDay);
        window_.control(FieldWeekOfMonth)->setEnabled(kind == RepeatKind::MonthlyOnWeekday);
        window_.control(FieldWeekday)->setEnabled(kind == RepeatKind::MonthlyOnWeekday);
        const bool ends = recurs && kind != RepeatKind::Other;
        window_.control(FieldUntil)->setEnabled(ends && choice_.end == EndKind::OnDate);
        window_.control(FieldCount)->setEnabled(ends && choice_.end == EndKind::AfterCount);
        window_.control(FieldCountText)->setEnabled(ends && choice_.end == EndKind::AfterCount);
        window_.display();

        RecurrencePreview preview = previewOf(choice_, start_, PreviewCount);
        QStringList lines;
        for (const store::WallMoment& moment : preview.occurrences) {
            lines << previewLine(moment, start_.time.has_value());
        }
        if (kind == RepeatKind::None) {
            lines << QStringLiteral("Does not recur");
        }
        window_.list(FieldPreview)->setLines(lines);
        QString note = preview.note;
        if (kind == RepeatKind::Other && preview.keepable) {
            note = QStringLiteral("Its own rule, kept as it is: ") + choice_.otherRule;
        }
        window_.control(FieldNote)->setText(note);
        return preview;
    }

private:
    runtime::Window& window_;
    RecurrenceChoice& choice_;
    const RecurrenceStart& start_;
};

} // namespace

QCoro::Task<std::optional<RecurrenceChoice>>
RecurrenceWindow(core::Thread& thread, RecurrenceChoice choice, RecurrenceStart start) {
    // Called from the form, on its thread: the form's request and response stay its own.
    shell::WindowProcedure proc(thread, QStringLiteral("RecurrenceWindow"));
    runtime::Window& window = proc.open(recurrenceWindowDescription());
    Binding binding(window, choice, start);
    binding.bind();
    binding.show();
    std::optional<RecurrenceChoice> chosen;

    while (auto event = co_await window.accept()) {
        if (proc.handleCommon(*event)) {
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        switch (event->field) {
        case FieldRecurrenceOk: {
            // What is typed in a spin counts as if the user had left it.
            window.takeFocusedInput();
            const RecurrencePreview preview = binding.show();
            if (!preview.keepable) {
                runtime::errorBeep();
                break;
            }
            chosen = choice;
            window.post(EventKind::CloseWindow);
            break;
        }
        case FieldRecurrenceCancel:
            window.post(EventKind::CloseWindow);
            break;
        case FieldPreview:
            break;
        default:
            binding.show();
            break;
        }
    }
    // The window's own part of the thread's response is none of the form's business.
    const core::Response formResponse = thread.callResponse;
    proc.end();
    thread.callResponse = formResponse;
    co_return chosen;
}

} // namespace vocalert::editor
