// The 105-byte record image: clearing, byte-exact strings in Windows-1252, text access.
#include "store/reminder_record.h"

#include "core/ansi_text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vocalert::store;

// Checks that a ReminderRecord and its 105-byte image convert into each other without loss, and
// that text goes in and out of the record's fixed-width fields correctly. The word is filled up
// with blanks and the wave file name with zero bytes, so the two are cut and read back
// differently. The expected offsets and fill bytes are written out as literals, so a change to the
// record's layout fails here.
TEST(ReminderRecord, ClearingBlanksStringsAndZeroesNumbers) {
    ReminderRecord record;
    // Filling with 0x5A first makes a field that clearRecord passes over show up in the
    // comparison.
    std::memset(&record, 0x5A, sizeof record);
    clearRecord(record);
    const QByteArray image = recordImage(record);
    ASSERT_EQ(image.size(), 105);
    QByteArray expected(105, '\0');
    // Replacing 30 bytes with 30 keeps the length at 105, so the offsets below still hold.
    expected.replace(4, 30, QByteArray(30, ' ')); // REM:WORD
    expected[85] = ' ';                           // REM:REPEAT
    expected[104] = ' ';                          // REM:DELETEREMINDER
    EXPECT_EQ(image, expected);
    EXPECT_TRUE(wordIsBlank(record));
    EXPECT_EQ(waveFileText(record), QString());
}

TEST(ReminderRecord, NumbersAreLittleEndianAtTheirOffsets) {
    ReminderRecord record = clearedRecord();
    record.wordId = 0x01020304;
    record.repeatNum = 7;
    record.mirroredRepeatNum = 9;
    record.date = -2;
    record.mirroredDate = 0x11223344;
    record.time = 8640000;
    record.mirroredTime = 6001;
    const QByteArray image = recordImage(record);
    EXPECT_EQ(image.mid(0, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(image.at(86), 7);
    EXPECT_EQ(image.at(87), 9);
    // In two's complement -2 is 0xFFFFFFFE, stored low byte first.
    EXPECT_EQ(image.mid(88, 4), QByteArray("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(image.mid(92, 4), QByteArray("\x44\x33\x22\x11", 4));
    // 8640000 is 0x0083D600. The length is passed because the leading zero byte would otherwise
    // end the literal.
    EXPECT_EQ(image.mid(96, 4), QByteArray("\x00\xD6\x83\x00", 4));
    EXPECT_EQ(image.mid(100, 4), QByteArray("\x71\x17\x00\x00", 4));
}

TEST(ReminderRecord, ImageRoundTripKeepsEveryByte) {
    QByteArray image(105, '\0');
    for (int i = 0; i < 105; ++i) {
        // As 7 shares no factor with 128 and there are fewer than 128 bytes, no value repeats:
        // 0x80, 0x87, 0x8E and so on. Two exchanged bytes would therefore show.
        image[i] = char(0x80 + (i * 7) % 128);
    }
    EXPECT_EQ(recordImage(recordFromImage(image)), image);
    // An image one byte short is not read in part; it gives a cleared record.
    EXPECT_EQ(recordFromImage(QByteArray(104, 'x')), clearedRecord());
}

TEST(ReminderRecord, TextsConvertThroughWindows1252) {
    ReminderRecord record = clearedRecord();
    setWordText(record, QStringLiteral("Caf\u00e9 \u20ac5"));
    // The literal is split because "\x805" would be read as a single hex escape. The text takes 7
    // bytes, leaving 23 blanks.
    EXPECT_EQ(wordBytes(record), QByteArray("Caf\xE9 \x80"
                                            "5") +
                                     QByteArray(23, ' '));
    EXPECT_EQ(wordText(record), QStringLiteral("Caf\u00e9 \u20ac5"));

    setWordText(record, QString(40, QLatin1Char('x')));
    EXPECT_EQ(wordBytes(record), QByteArray(30, 'x'));

    setWaveFileText(record, QStringLiteral("REM00001.WAV"));
    EXPECT_EQ(waveFileText(record), QStringLiteral("REM00001.WAV"));
    EXPECT_EQ(QByteArray(record.waveFile, 51), QByteArray("REM00001.WAV") + QByteArray(39, '\0'));

    // The field has 51 bytes and the last is kept for the ending zero, so 60 characters are cut to
    // 50.
    setWaveFileText(record, QString(60, QLatin1Char('w')));
    EXPECT_EQ(waveFileText(record).size(), 50);
    EXPECT_EQ(record.waveFile[50], '\0');
}

// The texts a play converts once are those the getters give, and the word as stored is
// every byte of REM:WORD converted, its blanks included.
struct StoredWordCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    QByteArray word; // REM:WORD's bytes, padded to 30 with blanks
};

class RecordTextsTest : public ::testing::TestWithParam<StoredWordCase> {};

TEST_P(RecordTextsTest, AreTheGettersTextsAndTheStoredWordIsEveryByte) {
    ReminderRecord record = clearedRecord();
    setWordBytes(record, GetParam().word);
    setWaveFileText(record, QStringLiteral("Caf\u00e9.WAV"));
    const RecordTexts texts = recordTexts(record);
    EXPECT_EQ(texts.word, wordText(record));
    EXPECT_EQ(texts.waveFile, waveFileText(record));
    EXPECT_EQ(texts.storedWord(), vocalert::core::fromAnsi(wordBytes(record)));
    // Windows-1252 has one character for a byte, so the stored word keeps the field's full width
    // whatever it contains.
    EXPECT_EQ(texts.storedWord().size(), WordWidth);
}

// "Full" has no padding to strip, inner blanks must survive while trailing ones go, and the
// explicit length 3 keeps the zero byte in the last word.
INSTANTIATE_TEST_SUITE_P(
    Words, RecordTextsTest,
    ::testing::Values(StoredWordCase{"Short", QByteArray("Call the dentist")},
                      StoredWordCase{"Full", QByteArray(30, 'x')},
                      StoredWordCase{"Blank", QByteArray()},
                      StoredWordCase{"InnerBlanksAndHighBytes", QByteArray("Caf\xE9  \x80 5  ")},
                      StoredWordCase{"ZeroByteBeforeBlanks", QByteArray("ab\0", 3)}),
    [](const auto& info) { return std::string(info.param.name); });
