#pragma once
// Pictures: how a value is shown in a control, a list column or a text the program builds,
// and how what a user types into a control is read back.
//
//   "s<N>"      text of N characters, blank-padded or cut ("s30": 30 characters)
//   "n<N>"      unsigned number right-aligned in N places, blank-filled, no grouping
//               ("n3": "  7"); a number that does not fit shows '#' in every place
//   "d1"        month/day/two-digit year, always two digits each: "10/31/96", "01/05/96"
//   "d4"        "October 31, 1996" (English month names, day without a leading zero)
//   "t3"        12-hour time without seconds: "5:30PM", "12:05AM" just after midnight
//   "t6"        12-hour time with seconds: "5:30:15PM"
//   "p<..#..p"  a pattern of places: each '#' always shows a digit (leading zeros
//               included), each '<' before them shows a digit or, where it would be a
//               leading zero, a blank. "p#####p": 42 -> "00042"; "p<<####p": 5 -> "  0005",
//               10000 -> " 10000".
//
// Date 0 and time 0 (no date, no time) show as empty text, as do day numbers without a
// date (see date_time.h).
//
// A time beyond the end of the day (a repeat pushed past midnight) shows as the time of
// day it reaches, counted on from midnight: 8640001 shows "12:00AM". A daily reminder
// whose repeats run past midnight is thus still due at those minutes, which come round;
// a time shown as nothing could never be due again.
//
// A number with more digits than a pattern has places shows all its digits: the pattern
// names files ("REM" + "p#####p" + ".WAV"), and dropping digits would give two numbers
// the same name, so one reminder's recording would overwrite another's. A negative number
// likewise keeps its minus sign in front of the pattern.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vocalert::core {

enum class PictureKind {
    Text,      // s<N>
    Number,    // n<N>
    ShortDate, // d1
    LongDate,  // d4
    ShortTime, // t3
    LongTime,  // t6
    Pattern,   // p<<##p
};

struct Picture {
    PictureKind kind = PictureKind::Text;
    int places = 0;      // Text, Number, Pattern: the width in characters
    int digitPlaces = 0; // Pattern: the trailing places that always show a digit

    bool operator==(const Picture&) const = default;
};

// The picture a picture text describes ("d1", "S30", "p<<####p"; letters in either case),
// or nothing when it describes none.
std::optional<Picture> readPicture(const QString& picture);
bool isPicture(const QString& picture);

// A number, day number or time value shown with a picture. With a text picture the
// number's decimal digits are fitted to its width; an unknown picture gives empty text.
QString formatPicture(const Picture& picture, qint64 value);
QString formatPicture(const QString& picture, qint64 value);

// A text shown with a text picture: blank-padded or cut to its width. Other pictures
// leave the text as it is.
QString formatText(const Picture& picture, const QString& text);
QString formatText(const QString& picture, const QString& text);

// Reads what a user typed into a control with this picture: a number, a day number or a
// time value. Blanks around the text are ignored and empty text reads as 0 (no date, no
// time). Accepted forms:
//   n<N>, patterns  digits only; an n-picture takes no more than fits its places
//   d1   m/d/yy or m/d/yyyy; a two-digit year is the one of the hundred years from 45
//        years before today's year to 54 after it (in 2026: 1981-2080) that ends in those
//        digits (the program's dates lie around today, mostly ahead, and a two-digit year
//        is all "d1" shows); four digits are taken as typed
//   d4   "October 31, 1996": a month name or its first three or more letters (a full
//        stop after them allowed), the day, a comma or blanks, the year as in d1
//   t3, t6  h:mm or h:mm:ss, with AM/PM (either case, a blank before it or not) for hours
//        1-12, or without it for hours 0-23
// Anything else, a date that does not exist (2/29/97) or a time out of range gives
// nothing: the control then refuses the input. Text pictures hold no value and give
// nothing too.
std::optional<qint64> parsePicture(const Picture& picture, const QString& text);
std::optional<qint64> parsePicture(const QString& picture, const QString& text);

} // namespace vocalert::core
