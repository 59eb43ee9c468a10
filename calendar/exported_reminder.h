#pragma once
// A reminder as an export writes it: what the record, its rule and its recording hold.

#include "store/recurrence_rule.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

namespace vocalert::calendar {

struct ExportedReminder {
    std::uint32_t wordId = 0;
    QString text;
    QDate date; // invalid: every day
    QTime time; // invalid: no time
    int plays = 1;
    QString rule; // empty: it does not recur
    store::WallMoment seriesStart;
    std::optional<QByteArray> sound; // the recording's WAV file
};

} // namespace vocalert::calendar
