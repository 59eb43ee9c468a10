// vocalert-test-reminders FOLDER [COUNT]: writes REMINDER.sqlite in FOLDER through the
// store, as the program itself keeps it, for the end-to-end scripts: a few reminders a user
// would type, then (when COUNT is given) generated ones up to COUNT in all.
// vocalert-test-reminders FOLDER --due MINUTES TEXT [MINUTES TEXT...]: instead, one dated
// reminder per pair, due MINUTES from the current minute (negative: in the past), played
// once and then deleted, with the wave file REM0000n.WAV; prints the minute each is due
// (in seconds since 1970), a line each. --count COUNT after the pairs adds generated
// reminders after them (from tomorrow on) up to COUNT in all.
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>

#include <cstdio>
#include <optional>
#include <vector>

using namespace vocalert;

namespace {

struct Sample {
    const char* word;
    int daysAhead; // -1: no date (every day)
    QTime time;
    int repeats;
};

// The position gives the id: these become reminders 1 to 5, and generated ones start at 6.
const Sample Samples[] = {
    {"Call the dentist", 1, QTime(9, 30), 2},      {"Team meeting in room 4", 0, QTime(14, 0), 1},
    {"Take the pills", -1, QTime(8, 0), 3},        {"Water the plants", 3, QTime(18, 45), 1},
    {"Pick up the children", 0, QTime(15, 30), 5},
};

// One pair from the command line. Minutes that are not a number arrive here as 0, which means due
// in the current minute.
struct Due {
    int minutes;
    QString word;
};

QCoro::Task<bool> addOne(store::ReminderFile& file, std::uint32_t id, const QString& word,
                         qint32 date, qint32 time, int repeats, char deleteAfter = '0') {
    file.clear();
    store::ReminderRecord& r = file.record();
    r.wordId = id;
    store::setWordText(r, word);
    store::setWaveFileText(r, QStringLiteral("REM%1.WAV").arg(id, 5, 10, QLatin1Char('0')));
    r.repeatNum = static_cast<std::uint8_t>(repeats);
    r.mirroredRepeatNum = r.repeatNum;
    r.date = date;
    r.mirroredDate = date;
    r.time = time;
    r.mirroredTime = time;
    r.deleteReminder[0] = deleteAfter;
    co_await file.add();
    if (core::errorCode() != 0) {
        std::fprintf(stderr, "add %u failed: %s\n", id, qPrintable(core::currentError().text));
        co_return false;
    }
    co_return true;
}

// Generated reminders numbered after `id` up to `count` in all, on the 60 days from
// `first`.
QCoro::Task<bool> addGenerated(store::ReminderFile& file, std::uint32_t id, int count,
                               QDate first) {
    while (static_cast<int>(id) < count) {
        ++id;
        const qint32 date = core::dayNumber(first.addDays(static_cast<int>(id % 60)));
        const qint32 time = core::timeValue(QTime(8 + id % 12, static_cast<int>(id % 60)));
        const bool added = co_await addOne(
            file, id, QStringLiteral("Generated reminder %1").arg(id, 6, 10, QLatin1Char('0')),
            date, time, 1 + static_cast<int>(id % 3));
        if (!added) {
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<int> write(int count, std::vector<Due> due) {
    core::Thread thread(1, core::DefaultThreadStack);
    shell::ReminderFileUse use = co_await shell::ReminderFileUse::acquire(thread);
    if (!use.held()) {
        co_return 1;
    }
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        co_return 1;
    }
    const QDate today = QDate::currentDate();
    std::uint32_t id = 0;
    if (!due.empty()) {
        QDateTime minute = QDateTime::currentDateTime();
        minute.setTime(QTime(minute.time().hour(), minute.time().minute()));
        for (const Due& d : due) {
            const QDateTime at = minute.addSecs(60LL * d.minutes);
            const bool added = co_await addOne(file, ++id, d.word, core::dayNumber(at.date()),
                                               core::timeValue(at.time()), 1, '1');
            if (!added) {
                file.rollback();
                co_return 1;
            }
            std::printf("%lld\n", static_cast<long long>(at.toSecsSinceEpoch()));
        }
        // From tomorrow on: none of them plays or is missed while a script runs.
        const bool generated =
            co_await addGenerated(file, id, count, QDate::currentDate().addDays(1));
        if (!generated) {
            file.rollback();
            co_return 1;
        }
        co_await file.commit();
        co_return core::errorCode() == 0 ? 0 : 1;
    }
    for (const Sample& s : Samples) {
        const qint32 date = s.daysAhead < 0 ? 0 : core::dayNumber(today.addDays(s.daysAhead));
        const bool added = co_await addOne(file, ++id, QString::fromUtf8(s.word), date,
                                           core::timeValue(s.time), s.repeats);
        if (!added) {
            file.rollback();
            co_return 1;
        }
    }
    const bool generated = co_await addGenerated(file, id, count, today);
    if (!generated) {
        file.rollback();
        co_return 1;
    }
    co_await file.commit();
    co_return core::errorCode() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || !QDir::setCurrent(args.at(1))) {
        std::fprintf(stderr, "usage: vocalert-test-reminders FOLDER [COUNT]\n"
                             "       vocalert-test-reminders FOLDER --due MINUTES TEXT... "
                             "[--count COUNT]\n");
        return 2;
    }
    std::vector<Due> due;
    int count = 0;
    if (args.size() > 2 && args.at(2) == QStringLiteral("--due")) {
        qsizetype i = 3;
        for (; i + 1 < args.size() && args.at(i) != QStringLiteral("--count"); i += 2) {
            due.push_back({args.at(i).toInt(), args.at(i + 1)});
        }
        if (i + 1 < args.size()) {
            count = args.at(i + 1).toInt();
        }
        if (due.empty()) {
            std::fprintf(stderr, "--due wants MINUTES TEXT pairs\n");
            return 2;
        }
    } else if (args.size() > 2) {
        count = args.at(2).toInt();
    }
    // Warnings have no one to answer them here: print them and take their default.
    runtime::setMessageBoxResponder(
        [](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            std::fprintf(stderr, "%s\n", qPrintable(box.text));
            co_return box.defaultButton != runtime::Button::None ? box.defaultButton
                                                                 : runtime::Button::Ok;
        });
    std::optional<int> status;
    auto task = [](int n, std::vector<Due> d, std::optional<int>& out) -> QCoro::Task<> {
        out = co_await write(n, std::move(d));
    }(count, std::move(due), status);
    // Blocks between events (the overload with a time limit would spin).
    while (!status) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return *status;
}
