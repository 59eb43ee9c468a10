// The description of the Recurrence window: the kinds of recurrence down the left, what
// each kind needs beside them, the end of the series below, and the preview at the bottom.
#include "editor/recurrence_window.h"

#include <array>

namespace vocalert::editor {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::Rect;

namespace {

ControlDescription prompt(int field, QString label, QString text, Rect at) {
    return {.field = field,
            .label = std::move(label),
            .kind = ControlKind::Prompt,
            .text = std::move(text),
            .at = at};
}

ControlDescription spin(int field, QString label, Rect at, qint64 low, qint64 high,
                        QString tooltip) {
    return {.field = field,
            .label = std::move(label),
            .kind = ControlKind::Spin,
            .at = at,
            .tooltip = std::move(tooltip),
            .picture = QStringLiteral("n3"),
            .rangeLow = low,
            .rangeHigh = high};
}

// A group of radios side by side, each `width` units wide from the group's left edge.
ControlDescription radiosInRow(int field, QString label, QString title, Rect at,
                               const std::vector<std::pair<QString, QString>>& radios, int width) {
    ControlDescription group{.field = field,
                             .label = std::move(label),
                             .kind = ControlKind::OptionGroup,
                             .text = std::move(title),
                             .at = at};
    int x = at.x + 5;
    for (const auto& [text, value] : radios) {
        group.radios.push_back({.text = text, .value = value, .at = {x, at.y + 11, width - 2, 10}});
        x += width;
    }
    return group;
}

const std::array<const char*, 7> DayTexts = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const std::array<const char*, 7> DayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                             "Friday", "Saturday", "Sunday"};

} // namespace

runtime::WindowDescription recurrenceWindowDescription() {
    ControlDescription repeats{.field = FieldRepeats,
                               .label = QStringLiteral("?REPEATS"),
                               .kind = ControlKind::OptionGroup,
                               .text = QStringLiteral("Repeats"),
                               .at = {5, 4, 84, 112},
                               .tooltip =
                                   QStringLiteral("How the reminder recurs after its first time."),
                               .statusMessage = QStringLiteral("How the reminder recurs")};
    const std::array<std::pair<const char*, const char*>, 7> kinds = {{
        {"&None", "none"},
        {"&Daily", "daily"},
        {"Wee&kdays", "weekdays"},
        {"&Weekly", "weekly"},
        {"&Monthly on day", "monthday"},
        {"Monthly on t&he", "monthweek"},
        {"&Yearly", "yearly"},
    }};
    int y = 18;
    for (const auto& [text, value] : kinds) {
        repeats.radios.push_back({.text = QString::fromLatin1(text),
                                  .value = QString::fromLatin1(value),
                                  .at = {10, y, 77, 10}});
        y += 13;
    }

    std::vector<ControlDescription> controls = {
        repeats,
        prompt(FieldEveryPrompt, QStringLiteral("?EVERY:PROMPT"), QStringLiteral("&Every"),
               {97, 10, -1, -1}),
        spin(FieldEvery, QStringLiteral("?EVERY"), {127, 8, 32, 12}, 1, IntervalMax,
             QStringLiteral("Every how many days, weeks, months or years it recurs.")),
        {.field = FieldEveryUnit,
         .label = QStringLiteral("?EVERY:UNIT"),
         .kind = ControlKind::Text,
         .text = QStringLiteral("week(s)"),
         .at = {163, 10, 60, -1}},
        prompt(FieldDaysPrompt, QStringLiteral("?DAYS:PROMPT"), QStringLiteral("On these days:"),
               {97, 27, -1, -1}),
    };
    for (int i = 0; i < 7; ++i) {
        controls.push_back(
            {.field = FieldMonday + i,
             .label = QStringLiteral("?") + QString::fromLatin1(DayNames[i]).toUpper(),
             .kind = ControlKind::CheckBox,
             .text = QString::fromLatin1(DayTexts[i]),
             .at = {97 + i * 31, 37, -1, 10},
             .accessibleName = QString::fromLatin1(DayNames[i])});
    }
    controls.push_back(prompt(FieldMonthDayPrompt, QStringLiteral("?MONTHDAY:PROMPT"),
                              QStringLiteral("Day o&f the month"), {97, 55, -1, -1}));
    controls.push_back(spin(FieldMonthDay, QStringLiteral("?MONTHDAY"), {162, 53, 30, 12}, 1, 31,
                            QStringLiteral("The day of the month it plays on.")));
    controls.push_back({.field = FieldLastDay,
                        .label = QStringLiteral("?LASTDAY"),
                        .kind = ControlKind::CheckBox,
                        .text = QStringLiteral("or the &last day"),
                        .at = {198, 54, -1, 10},
                        .tooltip = QStringLiteral("Plays on the last day of every month.")});
    controls.push_back(radiosInRow(FieldWeekOfMonth, QStringLiteral("?WEEKOFMONTH"),
                                   QStringLiteral("Wh&ich week"), {97, 68, 218, 25},
                                   {{QStringLiteral("First"), QStringLiteral("1")},
                                    {QStringLiteral("Second"), QStringLiteral("2")},
                                    {QStringLiteral("Third"), QStringLiteral("3")},
                                    {QStringLiteral("Fourth"), QStringLiteral("4")},
                                    {QStringLiteral("Last"), QStringLiteral("-1")}},
                                   43));
    std::vector<std::pair<QString, QString>> weekdays;
    weekdays.reserve(DayTexts.size());
    for (int i = 0; i < 7; ++i) {
        weekdays.emplace_back(QString::fromLatin1(DayTexts[i]), QString::number(i + 1));
    }
    controls.push_back(radiosInRow(FieldWeekday, QStringLiteral("?WEEKDAY"),
                                   QStringLiteral("Weekd&ay"), {97, 95, 218, 25}, weekdays, 31));
    controls.push_back(radiosInRow(FieldEnds, QStringLiteral("?ENDS"), QStringLiteral("Ends"),
                                   {5, 124, 310, 25},
                                   {{QStringLiteral("Ne&ver"), QStringLiteral("never")},
                                    {QStringLiteral("On da&te"), QStringLiteral("date")},
                                    {QStringLiteral("Afte&r"), QStringLiteral("count")}},
                                   0));
    // The radios of the end sit each before its own control.
    ControlDescription& ends = controls.back();
    ends.radios[0].at = {10, 136, 45, 10};
    ends.radios[1].at = {60, 136, 46, 10};
    ends.radios[2].at = {180, 136, 36, 10};
    controls.push_back({.field = FieldUntil,
                        .label = QStringLiteral("?UNTIL"),
                        .kind = ControlKind::Spin,
                        .at = {108, 135, 60, 12},
                        .tooltip = QStringLiteral("The last date it can play on."),
                        .accessibleName = QStringLiteral("Last date"),
                        .picture = QStringLiteral("d1")});
    controls.push_back(spin(FieldCount, QStringLiteral("?COUNT"), {218, 135, 32, 12}, 1, CountMax,
                            QStringLiteral("How many times it plays in all.")));
    controls.back().accessibleName = QStringLiteral("Number of occurrences");
    controls.push_back({.field = FieldCountText,
                        .label = QStringLiteral("?COUNT:TEXT"),
                        .kind = ControlKind::Text,
                        .text = QStringLiteral("times"),
                        .at = {254, 137, -1, -1}});
    controls.push_back(prompt(FieldPreviewPrompt, QStringLiteral("?PREVIEW:PROMPT"),
                              QStringLiteral("Ne&xt occurrences"), {5, 155, -1, -1}));
    controls.push_back({.field = FieldPreview,
                        .label = QStringLiteral("?PREVIEW"),
                        .kind = ControlKind::List,
                        .at = {5, 165, 250, 62},
                        .tooltip = QStringLiteral("When the reminder plays next, from the date "
                                                  "and time in the form.")});
    controls.push_back({.field = FieldNote,
                        .label = QStringLiteral("?NOTE"),
                        .kind = ControlKind::Text,
                        .at = {5, 231, 310, 10}});
    controls.push_back({.field = FieldRecurrenceOk,
                        .label = QStringLiteral("?OK"),
                        .kind = ControlKind::Button,
                        .text = QStringLiteral("OK"),
                        .at = {265, 165, 50, 15},
                        .defaultButton = true});
    controls.push_back({.field = FieldRecurrenceCancel,
                        .label = QStringLiteral("?CANCEL"),
                        .kind = ControlKind::Button,
                        .text = QStringLiteral("Cancel"),
                        .at = {265, 184, 50, 15}});

    return {
        .label = RecurrenceWindowLabel,
        .title = QStringLiteral("Recurrence"),
        .kind = runtime::WindowKind::Dialog,
        .at = {-1, -1, 320, 245},
        .centred = true,
        // The form waits for the choice: nothing typed there meanwhile would be seen.
        .modal = true,
        .controls = std::move(controls),
    };
}

} // namespace vocalert::editor
