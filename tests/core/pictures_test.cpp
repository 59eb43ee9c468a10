// Every picture: reading the picture text, formatting values and reading typed input back.
#include "core/date_time.h"
#include "core/pictures.h"
#include "core/testing/test_clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace vocalert::core {
namespace {

// Turns a calendar date into the program's day number, which counts from 1 for January 1, 1801;
// the cases below use that date as the lowest one.
qint32 day(int year, int month, int dayOfMonth) {
    return dayNumber(QDate(year, month, dayOfMonth));
}
// Gives the stored value for a time of day. The unit is a hundredth of a second, so 990 ms adds 99
// units.
qint32 at(int hour, int minute, int second = 0, int ms = 0) {
    return timeValue(QTime(hour, minute, second, ms));
}

// Builds the label that SCOPED_TRACE adds to a failure, for example: d1 <- "2/29/97". Without it a
// failing row of a long table could not be told from the others.
std::string traceOf(const QString& picture, const QString& input) {
    return QString(picture + QStringLiteral(" <- \"") + input + QLatin1Char('"')).toStdString();
}

TEST(ReadPicture, KnownPictures) {
    struct Case {
        QString text;
        Picture picture;
    };
    // The letter may be in either case. The number after s or n is the width. In a pattern the
    // first figure is the whole width and the second the digits that are filled with zeros:
    // p<<####p has six places, of which four are '#'.
    const std::vector<Case> cases = {
        {QStringLiteral("s30"), {PictureKind::Text, 30}},
        {QStringLiteral("S255"), {PictureKind::Text, 255}},
        {QStringLiteral("n3"), {PictureKind::Number, 3}},
        {QStringLiteral("n13"), {PictureKind::Number, 13}},
        {QStringLiteral("d1"), {PictureKind::ShortDate}},
        {QStringLiteral("D4"), {PictureKind::LongDate}},
        {QStringLiteral("t3"), {PictureKind::ShortTime}},
        {QStringLiteral("t6"), {PictureKind::LongTime}},
        {QStringLiteral("p#####p"), {PictureKind::Pattern, 5, 5}},
        {QStringLiteral("p<<####p"), {PictureKind::Pattern, 6, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(readPicture(c.text), c.picture);
        EXPECT_TRUE(isPicture(c.text));
    }
}

// Widths must be plain digits within limits: s0 and s65536 are out of range, as is n20. A pattern
// needs a closing p and at least one '#', and '<' may stand only before the first '#', so p#<#p is
// refused.
TEST(ReadPicture, RejectsWhatIsNoPicture) {
    for (const char* text :
         {"",   "s", "s0", "s-3", "s+3", "s65536", "n",     "n20",  "n3x",    "d2",
          "t4", "d", "x3", "p",   "pp",  "p##",    "p#<#p", "p<<p", "p#####", "p####x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(isPicture(QString::fromLatin1(text)));
    }
}

TEST(FormatPicture, EveryPicture) {
    struct Case {
        const char* picture;
        qint64 value;
        const char* expected;
    };
    // An n picture has no form for negative numbers: -1 gives "###" although two characters would
    // fit in three. A pattern shows the sign instead: with p<<####p, -5 becomes "0005", then
    // "-0005", then one blank to fill six places, while p#####p has no blank to spare and grows to
    // "-00005". The smallest qint64 is there because its positive counterpart does not fit the
    // type, so the code cannot simply turn the sign. Times wrap at the day's end: 23:59 plus two
    // minutes shows 12:01AM.
    const std::vector<Case> cases = {
        // Numbers: right-aligned, blank-filled, '#' when they do not fit.
        {"n3", 0, "  0"},
        {"n3", 7, "  7"},
        {"n3", 999, "999"},
        {"n3", 1000, "###"},
        {"n3", -1, "###"},
        {"n13", 1234567, "      1234567"},
        {"n13", 9999999999999, "9999999999999"},
        {"n13", 10000000000000, "#############"},
        // Short dates: two digits each.
        {"d1", day(1996, 10, 31), "10/31/96"},
        {"d1", day(1996, 1, 5), "01/05/96"},
        {"d1", day(2000, 2, 29), "02/29/00"},
        {"d1", day(2079, 12, 31), "12/31/79"},
        {"d1", 1, "01/01/01"},
        {"d1", NoDate, ""},
        {"d1", -3, ""},
        {"d1", lastDayNumber() + 1, ""},
        // Long dates.
        {"d4", day(1996, 10, 31), "October 31, 1996"},
        {"d4", day(2024, 1, 5), "January 5, 2024"},
        {"d4", day(1804, 2, 29), "February 29, 1804"},
        {"d4", NoDate, ""},
        // Short times: the whole minute shows the same text.
        {"t3", NoTime, ""},
        {"t3", -1, ""},
        {"t3", FirstTime, "12:00AM"},
        {"t3", at(0, 5), "12:05AM"},
        {"t3", at(10, 15), "10:15AM"},
        {"t3", at(10, 15, 59, 990), "10:15AM"},
        {"t3", at(11, 59, 59, 990), "11:59AM"},
        {"t3", at(12, 0), "12:00PM"},
        {"t3", at(12, 59, 30), "12:59PM"},
        {"t3", at(17, 30, 15), "5:30PM"},
        {"t3", LastTime, "11:59PM"},
        // Past midnight: the time of day reached.
        {"t3", LastTime + 1, "12:00AM"},
        {"t3", at(23, 59) + 2 * TimeUnitsPerMinute, "12:01AM"},
        {"t3", 2 * qint64{TimeUnitsPerDay} + at(17, 30), "5:30PM"},
        // Long times.
        {"t6", at(17, 30, 15), "5:30:15PM"},
        {"t6", FirstTime, "12:00:00AM"},
        {"t6", LastTime, "11:59:59PM"},
        {"t6", LastTime + 1 + 100 * 75, "12:01:15AM"},
        {"t6", NoTime, ""},
        // Patterns; a number too long keeps all its digits, a negative one its sign.
        {"p#####p", 42, "00042"},
        {"p#####p", 0, "00000"},
        {"p#####p", 12345, "12345"},
        {"p#####p", 99999, "99999"},
        {"p#####p", 123456, "123456"},
        {"p#####p", -5, "-00005"},
        {"p<<####p", 10000, " 10000"},
        {"p<<####p", 5, "  0005"},
        {"p<<####p", 0, "  0000"},
        {"p<<####p", 123456, "123456"},
        {"p<<####p", 1234567, "1234567"},
        {"p<<####p", -5, " -0005"},
        {"p<<####p", std::numeric_limits<qint64>::min(), "-9223372036854775808"},
        // A number shown as text; an unknown picture shows nothing.
        {"s5", 42, "42   "},
        {"s2", 12345, "12"},
        {"x9", 42, ""},
    };
    for (const auto& c : cases) {
        const QString picture = QString::fromLatin1(c.picture);
        SCOPED_TRACE(traceOf(picture, QString::number(c.value)));
        EXPECT_EQ(formatPicture(picture, c.value), QString::fromLatin1(c.expected));
    }
}

// The result always has the picture's width for s pictures, even when the text is null.
TEST(FormatText, PadsAndCutsToTheWidth) {
    EXPECT_EQ(formatText(QStringLiteral("s5"), QStringLiteral("abc")), QStringLiteral("abc  "));
    EXPECT_EQ(formatText(QStringLiteral("s5"), QStringLiteral("abcdefg")), QStringLiteral("abcde"));
    EXPECT_EQ(formatText(QStringLiteral("s30"), QString()), QString(30, QLatin1Char(' ')));
    // The width counts characters and not UTF-8 bytes: three places hold both accented letters and
    // the t between them, and only the '!' is cut.
    EXPECT_EQ(formatText(QStringLiteral("s3"), QStringLiteral("\u00e9t\u00e9!")),
              QStringLiteral("\u00e9t\u00e9"));
    // Other pictures leave text alone.
    EXPECT_EQ(formatText(QStringLiteral("d1"), QStringLiteral("x")), QStringLiteral("x"));
    // Text under an unknown picture comes back unchanged, whereas formatPicture shows nothing for
    // a number under one.
    EXPECT_EQ(formatText(QStringLiteral("zz"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST(ParsePicture, WhatUsersType) {
    struct Case {
        const char* picture;
        const char* input;
        // Two results must be kept apart: 0 means that the field was left empty and holds no
        // value, while nullopt means that the text was refused.
        std::optional<qint64> expected;
    };
    const std::nullopt_t refused = std::nullopt;
    // Dates must exist, so 2/29/1900 fails while 2/29/00 passes. A year has two or four digits;
    // 996 is refused. Month names may be shortened as long as they stay clear: "Ma" could be March
    // or May. With AM or PM the hour runs from 1 to 12, so 13:00PM and 0:30AM fail; without a
    // marker it runs from 0 to 23. Minutes need two digits. In n3 the leading zeros of 007 are
    // fine, but four digits are too many, and signs, commas and inner blanks are refused.
    const std::vector<Case> cases = {
        // Empty text is no value.
        {"d1", "", 0},
        {"d1", "   ", 0},
        {"d4", "", 0},
        {"t3", "", 0},
        {"t6", " ", 0},
        {"n3", "", 0},
        // Short dates.
        {"d1", "10/31/96", day(1996, 10, 31)},
        {"d1", "1/5/96", day(1996, 1, 5)},
        {"d1", " 01/05/1996 ", day(1996, 1, 5)},
        {"d1", "2/29/00", day(2000, 2, 29)},
        {"d1", "1/1/79", day(2079, 1, 1)},
        {"d1", "12/31/99", day(1999, 12, 31)},
        {"d1", "1/1/1801", 1},
        {"d1", "12/31/9999", lastDayNumber()},
        {"d1", "12/31/1800", refused},
        {"d1", "2/29/97", refused},
        {"d1", "2/29/1900", refused},
        {"d1", "13/1/96", refused},
        {"d1", "0/1/96", refused},
        {"d1", "1/32/96", refused},
        {"d1", "1/1/996", refused},
        {"d1", "10/31", refused},
        {"d1", "10-31-96", refused},
        {"d1", "10/31/96x", refused},
        {"d1", "October 31, 1996", refused},
        // Long dates.
        {"d4", "October 31, 1996", day(1996, 10, 31)},
        {"d4", "october 31 1996", day(1996, 10, 31)},
        {"d4", "Oct 31, 1996", day(1996, 10, 31)},
        {"d4", "Oct. 31,1996", day(1996, 10, 31)},
        {"d4", "Sept 5, 01", day(2001, 9, 5)},
        {"d4", "February 29, 2000", day(2000, 2, 29)},
        {"d4", "February 29, 2001", refused},
        {"d4", "Ma 5, 2001", refused},
        {"d4", "Octember 5, 2001", refused},
        {"d4", "October 311996", refused},
        {"d4", "10/31/96", refused},
        // Times, 12-hour with a marker or 24-hour without.
        {"t3", "5:30PM", at(17, 30)},
        {"t3", "5:30 pm", at(17, 30)},
        {"t3", " 5:30pM ", at(17, 30)},
        {"t3", "17:30", at(17, 30)},
        {"t3", "05:30", at(5, 30)},
        {"t3", "5:30:15PM", at(17, 30, 15)},
        {"t3", "12:05AM", at(0, 5)},
        {"t3", "12:00AM", FirstTime},
        {"t3", "0:00", FirstTime},
        {"t3", "12:00PM", at(12, 0)},
        {"t3", "23:59:59", at(23, 59, 59)},
        {"t6", "5:30:15PM", at(17, 30, 15)},
        {"t6", "11:59:59 PM", at(23, 59, 59)},
        {"t3", "13:00PM", refused},
        {"t3", "0:30AM", refused},
        {"t3", "24:00", refused},
        {"t3", "5:60PM", refused},
        {"t3", "5:30:60", refused},
        {"t3", "5:3PM", refused},
        {"t3", "5PM", refused},
        {"t3", "5:30XM", refused},
        {"t3", "noon", refused},
        // Numbers.
        {"n3", "5", 5},
        {"n3", " 42 ", 42},
        {"n3", "007", 7},
        {"n3", "999", 999},
        {"n3", "1000", refused},
        {"n3", "-1", refused},
        {"n3", "+1", refused},
        {"n3", "1,0", refused},
        {"n3", "4a", refused},
        {"n3", "4 2", refused},
        {"n13", "1234567890123", 1234567890123},
        {"n13", "12345678901234", refused},
        {"n13", "99999999999999999999999", refused},
        {"p#####p", "00042", 42},
        {"p<<####p", " 10000", 10000},
        {"p#####p", "-1", refused},
        // Text pictures and unknown pictures hold no value.
        {"s30", "12", refused},
        {"zz", "12", refused},
    };
    for (const auto& c : cases) {
        const QString picture = QString::fromLatin1(c.picture);
        const QString input = QString::fromLatin1(c.input);
        SCOPED_TRACE(traceOf(picture, input));
        EXPECT_EQ(parsePicture(picture, input), c.expected);
    }
}

// The digit is tried in a number, an hour and a day, since each kind of picture has to refuse it.
// A check based on Unicode's idea of a digit would let it through.
TEST(ParsePicture, RefusesDigitsThatAreNotAscii) {
    // Arabic-Indic digits are digits to Unicode but not to a user of this program.
    EXPECT_EQ(parsePicture(QStringLiteral("n3"), QStringLiteral("\u0665")), std::nullopt);
    EXPECT_EQ(parsePicture(QStringLiteral("t3"), QStringLiteral("\u0665:30PM")), std::nullopt);
    EXPECT_EQ(parsePicture(QStringLiteral("d1"), QStringLiteral("1/\u0665/96")), std::nullopt);
}

// What the program shows reads back as the same value, so a control that is left alone
// writes back what it was given.
TEST(RoundTrip, ShortDatesWithinTheTwoDigitYearWindow) {
    // In 2026 two-digit years stand for 1981 to 2080, exactly the range of the loop. With the real
    // clock the window would move on and the first years would read back a century later.
    vocalert::core::setTestClock(QDateTime(QDate(2026, 12, 25), QTime(9, 0)), false);
    // Starting from day 65745, a multiple of 5, the steps run 1, 2, 4, 3 and then repeat: 65745,
    // 65746, 65748, 65752, 65755. Ten days pass in four steps, so the loop stays quick but still
    // meets varied days and months.
    for (qint32 d = day(1981, 1, 1); d <= day(2080, 12, 31); d += 1 + d % 5) {
        const QString shown = formatPicture(QStringLiteral("d1"), d);
        ASSERT_EQ(parsePicture(QStringLiteral("d1"), shown), d) << shown.toStdString();
    }
    // The test clock outlives this test, so the real one is put back for the tests that follow.
    vocalert::core::resetClock();
}

// A two-digit year is one of the hundred years around today's, more of them ahead than
// behind; the window moves with the clock. Four digits are taken as typed.
TEST(ShortDateYear, TwoDigitsFallInTheHundredYearsAroundToday) {
    struct Case {
        int todayYear;
        const char* typed;
        int year;
    };
    // The rows sit on the edges of the window, which reaches 45 years back and 54 ahead. For 2026
    // it is 1981 to 2080, so 80 gives 2080 and 81 gives 1981. For 2050 it is 2005 to 2104, so 05
    // gives 2005, 04 gives 2104 and 96 moves to 2096.
    const Case cases[] = {
        {2026, "12/31/80", 2080},   {2026, "12/31/81", 1981}, {2026, "1/1/96", 1996},
        {2026, "1/1/26", 2026},     {2026, "1/1/00", 2000},   {2050, "1/1/96", 2096},
        {2050, "1/1/05", 2005},     {2050, "1/1/04", 2104},   {2026, "12/31/1980", 1980},
        {2026, "12/31/2080", 2080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set anew for each row, because the same typed text, such as 1/1/96, has different
        // answers in different years.
        vocalert::core::setTestClock(QDateTime(QDate(c.todayYear, 6, 1), QTime(9, 0)), false);
        const auto value = parsePicture(QStringLiteral("d1"), QString::fromLatin1(c.typed));
        // An ASSERT, because the next line takes the value out of the optional, which must not be
        // done when it is empty.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(dateOfDay(*value).year(), c.year) << "today in " << c.todayYear;
    }
    vocalert::core::resetClock();
}

// Long dates show the year in full, so this range is not tied to the two-digit window and needs no
// test clock. The step varies from 1 to at most 61 days: 1, 3, 7, 15, 31, 63, and then 66, since
// 63 leaves 2 when divided by 61.
TEST(RoundTrip, LongDatesOverTheWholeRange) {
    for (qint32 d = 1; d <= lastDayNumber(); d += 1 + d % 61) {
        const QString shown = formatPicture(QStringLiteral("d4"), d);
        ASSERT_EQ(parsePicture(QStringLiteral("d4"), shown), d) << shown.toStdString();
    }
}

// The values are whole minutes for t3 and whole seconds for t6, because each picture drops what is
// smaller and could not give it back.
TEST(RoundTrip, EveryMinuteAndSecondOfTheDay) {
    for (qint32 minute = 0; minute < 24 * 60; ++minute) {
        // Counts from FirstTime and not from zero, because zero is what an empty time field reads
        // as, and midnight has to differ from that.
        const qint32 value = FirstTime + minute * TimeUnitsPerMinute;
        const QString shown = formatPicture(QStringLiteral("t3"), value);
        ASSERT_EQ(parsePicture(QStringLiteral("t3"), shown), value) << shown.toStdString();
        // A repeat pushed past midnight reads back as the time of day it shows.
        ASSERT_EQ(parsePicture(QStringLiteral("t3"),
                               formatPicture(QStringLiteral("t3"), value + TimeUnitsPerDay)),
                  value);
    }
    // Goes through all 86,400 seconds, so each change of minute and hour and both turns between AM
    // and PM are met.
    for (qint32 second = 0; second < 24 * 3600; ++second) {
        const qint32 value = FirstTime + second * TimeUnitsPerSecond;
        const QString shown = formatPicture(QStringLiteral("t6"), value);
        ASSERT_EQ(parsePicture(QStringLiteral("t6"), shown), value) << shown.toStdString();
    }
}

TEST(RoundTrip, NumbersAndPatterns) {
    // The blanks that fill a short number, as in "  7", must be accepted when the text is read
    // again.
    for (qint64 n = 0; n <= 999; ++n) {
        ASSERT_EQ(parsePicture(QStringLiteral("n3"), formatPicture(QStringLiteral("n3"), n)), n);
    }
    // The last number has 13 digits, just what n13 can show. The patterns are narrower, but they
    // show all its digits and also read them back. That differs from n3, which refuses a number
    // wider than itself.
    for (const qint64 n : {qint64{0}, qint64{1}, qint64{99999}, qint64{1234567890123}}) {
        EXPECT_EQ(parsePicture(QStringLiteral("n13"), formatPicture(QStringLiteral("n13"), n)), n);
        EXPECT_EQ(
            parsePicture(QStringLiteral("p#####p"), formatPicture(QStringLiteral("p#####p"), n)),
            n);
        EXPECT_EQ(
            parsePicture(QStringLiteral("p<<####p"), formatPicture(QStringLiteral("p<<####p"), n)),
            n);
    }
}

// The due-reminder scan compares formatted texts: the same minute on the same day must
// give the same texts however the value was reached, and the next minute must not.
TEST(ScanComparison, SameMinuteSameTextNextMinuteDifferent) {
    const QString t3 = QStringLiteral("t3");
    // 10:15:00.00 and 10:15:59.99 are the two ends of one minute and must both give "10:15AM". If
    // the text were rounded instead of cut, the second would show the next minute.
    EXPECT_EQ(formatPicture(t3, at(10, 15)), formatPicture(t3, at(10, 15, 59, 990)));
    EXPECT_NE(formatPicture(t3, at(10, 15)), formatPicture(t3, at(10, 16)));
    // Twelve hours apart, the two texts differ only in AM and PM, so the marker has to be part of
    // the comparison.
    EXPECT_NE(formatPicture(t3, at(10, 15)), formatPicture(t3, at(22, 15)));
    // 10:15AM and two repeats on: 10:16AM and 10:17AM.
    EXPECT_EQ(formatPicture(t3, at(10, 15) + 2 * TimeUnitsPerMinute), QStringLiteral("10:17AM"));
    const QString d1 = QStringLiteral("d1");
    // The time text is the same every day, so a comparison also needs the date text, here 10/31/96
    // against 11/01/96.
    EXPECT_NE(formatPicture(d1, day(1996, 10, 31)), formatPicture(d1, day(1996, 11, 1)));
}

} // namespace
} // namespace vocalert::core
