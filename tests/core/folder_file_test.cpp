// The program's own writes into the working folder never follow a symbolic link: the name
// is replaced in the folder and the file the link points to keeps its contents. Reading
// through a link still works.
#include "core/folder_file.h"
#include "core/ini_file.h"
#include "core/plain_file.h"

#include "tests/support/outside_file.h"
#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace vocalert::core;
using vocalert::testing::fileBytes;
using vocalert::testing::isPlainFile;
using vocalert::testing::OutsideFile;
using vocalert::testing::putFileBytes;
using vocalert::testing::ScratchFolder;

namespace {

// One writer to try. The test below makes a link under fileName, runs write and compares the
// folder's file with expected. The names given to the writers are relative, so write must run
// while the scratch folder is the current one.
struct LinkedWrite {
    const char* name;
    const char* fileName;
    // Writes into `fileName` of the current folder the way the program does.
    std::function<bool()> write;
    const char* expected; // what the folder's file holds afterwards
};

class WriteOverALink : public ::testing::TestWithParam<LinkedWrite> {};

TEST_P(WriteOverALink, ReplacesTheLinkInTheFolderAndLeavesItsTargetAlone) {
    ScratchFolder folder;
    EXPECT_TRUE(putFileBytes(QStringLiteral("REM00005.WAV"), "the recording"));
    const OutsideFile outside("[Elsewhere]\nKey=outside\n");
    const QString name = QString::fromLatin1(GetParam().fileName);
    // The link has to be there before the write, so that the writer meets it under the name it is
    // about to use.
    ASSERT_TRUE(outside.linkFrom(folder.file(name)));
    const QByteArray before = outside.checksum();

    ASSERT_TRUE(GetParam().write());
    EXPECT_EQ(outside.checksum(), before) << "the write followed the link";
    EXPECT_TRUE(isPlainFile(folder.file(name))) << "the link was not replaced";
    EXPECT_EQ(fileBytes(folder.file(name)), QByteArray(GetParam().expected));
    // The two entries are REM00005.WAV and the written name. The recording is put there for every
    // row, so one count fits them all. Hidden files are listed too, which would show a leftover
    // temporary file whose name starts with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "a new file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, WriteOverALink,
    ::testing::Values(
        LinkedWrite{"FolderFile", "twave.wav",
                    [] { return replaceFolderFile(QStringLiteral("twave.wav"), "new"); }, "new"},
        LinkedWrite{"CopyFile", "twave.wav",
                    [] {
                        return copyFile(QStringLiteral("REM00005.WAV"),
                                        QStringLiteral("twave.wav")) == PlainFileResult::Done;
                    },
                    "the recording"},
        // The INI file is read through the link (reading may follow it) and written here.
        LinkedWrite{"IniFile", "VOXNOTE.INI",
                    [] {
                        return writeIniString(QStringLiteral("VOXNOTE.INI"), QStringLiteral("Main"),
                                              QStringLiteral("XPosit"), QStringLiteral("12"));
                    },
                    "[Elsewhere]\nKey=outside\n\n[Main]\nXPosit=12\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderFile, KeepsTheOldFilesPermissions) {
    ScratchFolder folder;
    EXPECT_TRUE(putFileBytes(QStringLiteral("shared.wav"), "old"));
    // Group write is a bit that a usual umask of 022 takes from a new file, so it survives only if
    // the replacement takes over the old file's mode.
    ASSERT_TRUE(QFile::setPermissions(QStringLiteral("shared.wav"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::WriteGroup | QFile::ReadOther));
    ASSERT_TRUE(replaceFolderFile(QStringLiteral("shared.wav"), "new"));
    // Qt's user bits tell what the user running the test may do, which depends on who that is, so
    // only owner, group and other are compared.
    const QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFileInfo(QStringLiteral("shared.wav")).permissions() & ~userBits,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                  QFile::ReadOther);
}

TEST(FolderFile, ADirectoryUnderTheNameFailsAndCancelLeavesNothing) {
    ScratchFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("twave.wav")));
    EXPECT_FALSE(replaceFolderFile(QStringLiteral("twave.wav"), "new"));
    EXPECT_TRUE(QFileInfo(QStringLiteral("twave.wav")).isDir());
    {
        // The inner block ends this object's life before the folder is listed. Open and write must
        // succeed first, or there would be nothing to cancel.
        FolderFile file(QStringLiteral("other.wav"));
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
    } // dropped without commit
    // The directory twave.wav is still there, but QDir::Files leaves directories out, so an empty
    // list means that neither attempt left a file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
