#include "scheduler/next_reminder.h"

#include "core/clock.h"
#include "core/pictures.h"
#include "core/thread.h"
#include "store/reminder_file.h"
#include "store/reminder_record.h"
#include "store/store_context.h"

#include <optional>

namespace vocalert::scheduler {

namespace {

// Records without plays to come passed over in one look, at most: a file full of played
// ones names no next reminder rather than holding the tray up.
constexpr int LookAtMost = 1000;

struct Found {
    qint32 date = 0; // the day it plays on
    qint32 time = 0;
    QString text;
};

// The first record at or after (date, time) in REM:DATEKEY order with plays to come, while
// its REM:DATE is `onlyDate` (when given).
std::optional<Found> firstFrom(store::ReminderFile& file, qint32 date, qint32 time,
                               std::optional<qint32> onlyDate) {
    file.clear();
    file.record().date = date;
    file.record().time = time;
    file.setAtBuffer(store::ReminderKey::DateKey);
    for (int i = 0; i < LookAtMost; ++i) {
        const store::Status read = file.next();
        if (!read.ok() || (onlyDate && file.record().date != *onlyDate)) {
            return std::nullopt;
        }
        if (file.record().repeatNum > 0 && file.record().time > 0) {
            return Found{file.record().date, file.record().time, store::wordText(file.record())};
        }
    }
    return std::nullopt;
}

bool earlier(const Found& a, const Found& b) {
    return a.date != b.date ? a.date < b.date : a.time < b.time;
}

} // namespace

QString nextReminderText(store::ReminderBackend& store) {
    if (!store.isOpen()) {
        return {};
    }
    core::Thread own(0, 0);
    store::handStore(own, store);
    store::ReminderFile file(own);
    const qint32 day = core::today();
    const qint32 now = core::timeOfDay();
    std::optional<Found> next = firstFrom(file, day, now, std::nullopt);
    std::optional<Found> daily = firstFrom(file, 0, now, 0);
    if (daily) {
        daily->date = day;
    } else if ((daily = firstFrom(file, 0, 0, 0))) {
        daily->date = day + 1;
    }
    if (daily && (!next || earlier(*daily, *next))) {
        next = daily;
    }
    if (!next) {
        return {};
    }
    const QString time = core::formatPicture(QStringLiteral("t3"), next->time);
    const QString when = next->date == day ? time
                                           : core::formatPicture(QStringLiteral("d1"), next->date) +
                                                 QLatin1Char(' ') + time;
    return QStringLiteral("Next: ") + when + QLatin1Char(' ') + next->text.trimmed();
}

} // namespace vocalert::scheduler
