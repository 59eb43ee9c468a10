// Files made to hurt: far too large, a line without end, too many events, attachments that
// point elsewhere. Each is refused or cut with a message that names the limit.
#include "calendar/calendar_limits.h"
#include "calendar/calendar_reading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace vocalert::calendar {
namespace {

// Builds oversized or awkward calendars and checks the refusal code, the message and the plan that
// the reader returns. Tests of size and count go through a file on disk and `readCalendarFile`,
// while the attachment and NUL tests hand their bytes straight to `readCalendar`. `Now` is fixed
// at noon on 6 January 2027 and the generated events fall on 1 March 2027, so they are still to
// come whatever the real clock says.
const QDateTime Now(QDate(2027, 1, 6), QTime(12, 0));

// GoogleTest builds a new fixture for each test, so each has its own temporary folder, which
// `dir_` removes at the end.
class HostileCalendarTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT works only in functions returning void. The local QFile closes on
    // return, so the bytes are flushed before the caller reads the path.
    QString write(const QByteArray& bytes) {
        const QString path = dir_.filePath(QStringLiteral("hostile.ics"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // Gives a calendar of `count` events with UIDs and summaries numbered from 0, so no two share
    // either: `events(2)` holds "Event 0" and "Event 1", both at the same time.
    static QByteArray events(int count) {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\n";
        for (int i = 0; i < count; ++i) {
            text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) +
                    "\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Event " + QByteArray::number(i) +
                    "\r\nDTSTART:20270301T090000\r\nEND:VEVENT\r\n";
        }
        return text + "END:VCALENDAR\r\n";
    }

    QTemporaryDir dir_;
};

TEST_F(HostileCalendarTest, HundredMegabyteLineIsRefusedUnread) {
    const QString path = dir_.filePath(QStringLiteral("huge.ics"));
    {
        // The inner block closes the file, and so writes out its buffer, before the reader opens
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nX-JUNK:");
        // One 1 MiB block written 100 times gives a 100 MiB line without holding it all in memory.
        const QByteArray block(1024 * 1024, 'a');
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(file.write(block), block.size());
        }
        file.write("\r\nEND:VCALENDAR\r\n");
    }
    const ReadResult read = readCalendarFile(path, Now);
    // The line is also over the 16 MiB line limit, so this code shows that the file's size is
    // judged first.
    EXPECT_EQ(read.refusal, Refusal::TooLarge);
    EXPECT_TRUE(read.message.contains(QStringLiteral("64 MiB"))) << qPrintable(read.message);
}

TEST_F(HostileCalendarTest, LineOverTheLimitIsRefused) {
    // With the 7 bytes of `X-JUNK:` the line is 8 bytes over the limit, yet the file stays far
    // below 64 MiB, so only the line's length can refuse it.
    const QByteArray bytes = "BEGIN:VCALENDAR\r\nX-JUNK:" + QByteArray(int(MaxLineBytes) + 1, 'a') +
                             "\r\nEND:VCALENDAR\r\n";
    const ReadResult read = readCalendarFile(write(bytes), Now);
    EXPECT_EQ(read.refusal, Refusal::LineTooLong);
    EXPECT_TRUE(read.message.contains(QStringLiteral("16 MiB"))) << qPrintable(read.message);
}

TEST_F(HostileCalendarTest, HundredThousandEventsAreRefused) {
    // An event takes at most 109 bytes, so the file is about 11 MB: under the size limit, and
    // refused for its count alone.
    const ReadResult read = readCalendarFile(write(events(100000)), Now);
    EXPECT_EQ(read.refusal, Refusal::TooManyEntries);
    EXPECT_TRUE(read.message.contains(QStringLiteral("at most 10000"))) << qPrintable(read.message);
    // A refused calendar gives no partial plan with the first 10000 events.
    EXPECT_TRUE(read.plan.reminders.empty());
}

TEST_F(HostileCalendarTest, EventsUpToTheLimitAreRead) {
    // The limit is inclusive: exactly `MaxCalendarEntries` events pass.
    const ReadResult read = readCalendarFile(write(events(MaxCalendarEntries)), Now);
    ASSERT_EQ(read.refusal, Refusal::None) << qPrintable(read.message);
    EXPECT_EQ(read.plan.reminders.size(), std::size_t(MaxCalendarEntries));
}

// A reference to a sound that is there, readable and a WAV: still never opened.
TEST_F(HostileCalendarTest, AttachmentByReferenceIsNeverOpened) {
    QFile source(QStringLiteral(VOCALERT_CALENDAR_FIXTURES "/tiny_recording.wav"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString outside = dir_.filePath(QStringLiteral("outside.wav"));
    ASSERT_TRUE(source.copy(outside));
    for (const QByteArray& uri :
         {QUrl::fromLocalFile(outside).toEncoded(), QByteArray("http://127.0.0.1:9/sound.wav"),
          QByteArray("../../outside.wav")}) {
        SCOPED_TRACE(uri.constData());
        const QByteArray bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Outside\r\nDTSTART:20270301T090000\r\n"
                                 "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:PT0S\r\n"
                                 "ATTACH;VALUE=URI:" +
                                 uri + "\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const ReadResult read = readCalendar(bytes, Now);
        ASSERT_EQ(read.refusal, Refusal::None) << qPrintable(read.message);
        ASSERT_EQ(read.plan.reminders.size(), 1U);
        const PlannedReminder& planned = read.plan.reminders.front();
        // The reminder itself is kept; only its sound is dropped, and a note says why.
        EXPECT_FALSE(planned.sound.has_value());
        EXPECT_TRUE(planned.notes.join(QLatin1Char('|'))
                        .contains(QStringLiteral("sound not kept: attachment by reference")))
            << qPrintable(planned.notes.join(QLatin1Char('|')));
    }
}

TEST_F(HostileCalendarTest, NulByteIsRefused) {
    QByteArray bytes = events(1);
    // Offset 40 lies inside the PRODID line, just before "tests": the two lines above it take 17 +
    // 13 bytes, and `PRODID:-//` another 10.
    bytes.insert(40, '\0');
    const ReadResult read = readCalendar(bytes, Now);
    EXPECT_EQ(read.refusal, Refusal::NotText);
}

} // namespace
} // namespace vocalert::calendar
