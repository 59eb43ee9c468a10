#include "runtime/input_hint.h"

#include "core/clock.h"
#include "core/date_time.h"
#include "core/pictures.h"

namespace vocalert::runtime {

namespace {

// A date the user knows at once: the last day of this year.
qint32 sampleDay() {
    const QDate now = core::dateOfDay(core::today());
    const int year = now.isValid() ? now.year() : QDate::currentDate().year();
    return core::dayNumber(QDate(year, 12, 31));
}

// Half past five in the afternoon, a time no one misreads.
qint32 sampleTime() {
    return core::timeValue(QTime(17, 30, 15));
}

QString numberHint(const ControlDescription& control, int places) {
    // A range counts only when low is below high. Equal bounds, such as 0 and 0, mean none, and
    // the hint falls back to the number of digits.
    if (control.rangeLow < control.rangeHigh) {
        return QStringLiteral("Type a number from %1 to %2")
            .arg(control.rangeLow)
            .arg(control.rangeHigh);
    }
    return QStringLiteral("Type a number of up to %1 digits").arg(places);
}

} // namespace

QString inputHint(const ControlDescription& control) {
    const auto picture = core::readPicture(control.picture);
    if (!picture) {
        return QStringLiteral("Type a number");
    }
    switch (picture->kind) {
    case core::PictureKind::ShortDate:
    case core::PictureKind::LongDate:
        return QStringLiteral("Type a date as ") +
               core::formatPicture(*picture, sampleDay()).trimmed();
    case core::PictureKind::ShortTime:
    case core::PictureKind::LongTime:
        return QStringLiteral("Type a time as ") + formatPicture(*picture, sampleTime()).trimmed();
    case core::PictureKind::Number:
    case core::PictureKind::Pattern:
        return numberHint(control, picture->places);
    case core::PictureKind::Text:
        return QStringLiteral("Type no more than %1 characters").arg(picture->places);
    }
    return {};
}

QString refusedCharacterMessage(const QString& character) {
    return QStringLiteral("\"%1\" cannot be kept: type letters and signs of Western European "
                          "languages only")
        .arg(character);
}

QString cutTextMessage(int places, const QString& cut) {
    // Short enough for zone 1 to show whole: a long cut shows how it starts.
    constexpr int Shown = 12;
    const QString shown =
        cut.size() > Shown ? cut.left(Shown - 1) + QChar(0x2026) : cut; // an ellipsis
    return QStringLiteral("%1 characters fit; not kept: \"%2\"").arg(places).arg(shown);
}

} // namespace vocalert::runtime
