// The plain-file driver copies a file over another and removes a file, by bare names of
// the current folder only.

#include "core/plain_file.h"
#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace core = vocalert::core;
using vocalert::testing::ScratchFolder;

namespace {

void write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads as a marker text, so it cannot be mistaken for an empty one.
QByteArray read(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class PlainFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

// The old target is longer on purpose, 27 bytes against 11: writing over it without cutting it
// short would leave 16 old bytes at the end.
TEST_F(PlainFileTest, CopyReplacesTheTarget) {
    write(QStringLiteral("REM00042.WAV"), "new message");
    write(QStringLiteral("twave.wav"), "an older and longer message");
    EXPECT_EQ(core::copyFile(QStringLiteral("REM00042.WAV"), QStringLiteral("twave.wav")),
              core::PlainFileResult::Done);
    EXPECT_EQ(read(QStringLiteral("twave.wav")), "new message");
    EXPECT_EQ(read(QStringLiteral("REM00042.WAV")), "new message");
}

TEST_F(PlainFileTest, CopyCreatesAMissingTargetAndCopiesOntoItself) {
    // Large enough that a copy which stops after a first small block is noticed.
    write(QStringLiteral("a.wav"), QByteArray(200000, 'x'));
    EXPECT_EQ(core::copyFile(QStringLiteral("a.wav"), QStringLiteral("b.wav")),
              core::PlainFileResult::Done);
    EXPECT_EQ(read(QStringLiteral("b.wav")), QByteArray(200000, 'x'));
    // Emptying the target before reading the source would destroy the file here, since both are
    // the same one.
    EXPECT_EQ(core::copyFile(QStringLiteral("a.wav"), QStringLiteral("a.wav")),
              core::PlainFileResult::Done);
    EXPECT_EQ(read(QStringLiteral("a.wav")), QByteArray(200000, 'x'));
}

// The source must prove readable before the target is touched, or the older message would be lost.
TEST_F(PlainFileTest, CopyOfAMissingFileLeavesTheTarget) {
    write(QStringLiteral("twave.wav"), "another reminder's message");
    EXPECT_EQ(core::copyFile(QStringLiteral("REM00001.WAV"), QStringLiteral("twave.wav")),
              core::PlainFileResult::NotFound);
    EXPECT_EQ(read(QStringLiteral("twave.wav")), "another reminder's message");
}

TEST_F(PlainFileTest, CopyThatCannotWriteLeavesNoTrace) {
    write(QStringLiteral("a.wav"), "message");
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("folder.wav")));
    // A folder in the target's place gives Failed, while a folder as the source counts as
    // NotFound, and no b.wav may be left behind by that attempt.
    EXPECT_EQ(core::copyFile(QStringLiteral("a.wav"), QStringLiteral("folder.wav")),
              core::PlainFileResult::Failed);
    EXPECT_EQ(core::copyFile(QStringLiteral("folder.wav"), QStringLiteral("b.wav")),
              core::PlainFileResult::NotFound);
    EXPECT_FALSE(QFile::exists(QStringLiteral("b.wav")));
}

TEST_F(PlainFileTest, RemoveRemovesByName) {
    write(QStringLiteral("REM00042.WAV"), "message");
    EXPECT_EQ(core::removeFile(QStringLiteral("REM00042.WAV")), core::PlainFileResult::Done);
    EXPECT_FALSE(QFile::exists(QStringLiteral("REM00042.WAV")));
    EXPECT_EQ(core::removeFile(QStringLiteral("REM00042.WAV")), core::PlainFileResult::NotFound);
}

TEST_F(PlainFileTest, NamesOutsideTheFolderAreRefused) {
    // A file just outside the scratch folder, which a name from the shared file must
    // not reach.
    QDir().mkdir(QStringLiteral("inner"));
    // From inside inner, ../outside.wav names a file that really exists, so only the name check
    // keeps it from being removed or overwritten.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("inner")));
    write(QStringLiteral("../outside.wav"), "keep me");
    write(QStringLiteral("here.wav"), "here");
    for (const QString& name :
         {QStringLiteral("../outside.wav"), QStringLiteral(".."), QStringLiteral(""),
          QStringLiteral("a b.wav"), folder.file(QStringLiteral("outside.wav"))}) {
        // InvalidName is expected even for "a b.wav", which does not exist: the name is judged
        // before the file is looked for.
        EXPECT_EQ(core::removeFile(name), core::PlainFileResult::InvalidName) << qPrintable(name);
        // The source is valid and present, so the refusal can come only from the target's name;
        // the next check turns the roles round.
        EXPECT_EQ(core::copyFile(QStringLiteral("here.wav"), name),
                  core::PlainFileResult::InvalidName)
            << qPrintable(name);
        EXPECT_EQ(core::copyFile(name, QStringLiteral("copy.wav")),
                  core::PlainFileResult::InvalidName)
            << qPrintable(name);
    }
    EXPECT_EQ(read(QStringLiteral("../outside.wav")), "keep me");
    EXPECT_FALSE(QFile::exists(QStringLiteral("copy.wav")));
}

// Dots inside a name and letters beyond ASCII are accepted. Refused are the empty name, two dots
// in a row even within a..wav, separators of either kind, a drive prefix, blanks, control
// characters and signs such as ?, | and quotes.
TEST(BareFileName, AcceptsWhatTheProgramNames) {
    for (const char* name :
         {"REM00042.WAV", "twave.wav", "wrong.wav", "REM123456.WAV", "caf\xc3\xa9.wav", "a.b.c"}) {
        EXPECT_TRUE(core::isBareFileName(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"", ".", "..", "a..wav", "../a", "a/b", "a\\b", "C:a", "a b", "a\tb",
                             "a\nb", "\x7f", "a?", "a|b", "<a>", "\"a\""}) {
        EXPECT_FALSE(core::isBareFileName(QString::fromUtf8(name))) << name;
    }
}

} // namespace
