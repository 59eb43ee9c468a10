// INI files: reading as the platform's profile functions do, writing that keeps everything
// else as it was, and saves that never leave a damaged file behind.
#include "core/ini_file.h"

#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

namespace vocalert::core {
namespace {

using testing::ScratchFolder;

// Gives a marker text instead of empty bytes when the file cannot be opened, so a missing file is
// not mistaken for an empty one in a comparison.
QByteArray readBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Returns void because the ASSERT macros need that. A failed ASSERT leaves only this helper: the
// failure is recorded, but the calling test goes on. The bytes are flushed when the local QFile is
// destroyed, so a read after the call sees them.
void writeBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// ---- Reading ------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    QByteArray file;
    QString section;
    QString key;
    QString expected;
};

// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

// Works on bytes in memory, so these cases need no folder and no file.
TEST_P(IniReadTest, ReadsTheValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniFile::fromBytes(c.file).value(c.section, c.key), c.expected);
}

// A missing key, a missing section and a key without '=' all give an empty string; value() does
// not tell them apart. In section_given_twice the first [Main] has no X, so the search passes over
// X=9 in [Other] and finds 3 under [MAIN]. Quotes go only as a pair and keep the blanks inside
// them: "12 " stays three characters long. Inputs with a zero byte give their length, since a
// QByteArray made from a plain C string ends at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"names_without_case", "[main]\nxposit=12\n", "Main", "XPosit", "12"},
        ReadCase{"blanks_and_quotes_around_value", "[Main]\n  XPosit =  \"12 \"  \n", "Main",
                 "XPosit", "12 "},
        ReadCase{"single_quotes", "[Main]\nMaximize='Yes'\n", "Main", "Maximize", "Yes"},
        ReadCase{"unpaired_quote_kept", "[Main]\nMaximize=\"Yes\n", "Main", "Maximize", "\"Yes"},
        ReadCase{"missing_key", "[Main]\nXPosit=12\n", "Main", "YPosit", ""},
        ReadCase{"missing_section", "[Other]\nXPosit=12\n", "Main", "XPosit", ""},
        ReadCase{"empty_file", "", "Main", "XPosit", ""},
        ReadCase{"key_of_the_next_section", "[Main]\n[Other]\nXPosit=12\n", "Main", "XPosit", ""},
        ReadCase{"key_before_any_section", "XPosit=12\n[Main]\n", "Main", "XPosit", ""},
        ReadCase{"first_of_two_keys", "[Main]\nX=1\nX=2\n", "Main", "X", "1"},
        ReadCase{"section_given_twice", "[Main]\nA=1\n[Other]\nX=9\n[MAIN]\nX=3\n", "Main", "X",
                 "3"},
        ReadCase{"crlf_line_ends", "[Main]\r\nX=5\r\n", "Main", "X", "5"},
        ReadCase{"cr_line_ends", "[Main]\rX=5\r", "Main", "X", "5"},
        ReadCase{"no_final_line_end", "[Main]\nX=5", "Main", "X", "5"},
        ReadCase{"comment_line", "[Main]\n;X=1\nX=2\n", "Main", "X", "2"},
        ReadCase{"text_after_header", "[Main] ; the frame\nX=2\n", "Main", "X", "2"},
        ReadCase{"key_without_equals", "[Main]\nX\n", "Main", "X", ""},
        ReadCase{"equals_in_value", "[Main]\nX=a=b\n", "Main", "X", "a=b"},
        ReadCase{"windows_1252_value", "[Main]\nX=caf\xe9\n", "Main", "X",
                 QString::fromUtf8("caf\xc3\xa9")},
        ReadCase{"unclosed_header_opens_nothing", "[Main\nX=5\n", "Main", "X", ""},
        ReadCase{"garbage_around_the_key",
                 QByteArray("\x00\xff\xfe junk\n[Main]\n=7\n\x01\x02\nX=5\n[[[\n", 26), "Main", "X",
                 "5"},
        ReadCase{"nul_inside_a_line", QByteArray("[Main]\nX=1\x00 2\nY=3\n", 19), "Main", "Y",
                 "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Writing ------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    QByteArray before;
    QString section;
    QString key;
    QString value;
    QByteArray after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

// Compares the whole output byte for byte, then parses that output in a new object, so the value
// is shown to be in the bytes and not just in the object that was changed.
TEST_P(IniWriteTest, ChangesOnlyTheKey) {
    const WriteCase& c = GetParam();
    IniFile file = IniFile::fromBytes(c.before);
    ASSERT_TRUE(file.setValue(c.section, c.key, c.value));
    EXPECT_EQ(file.toBytes(), c.after);
    EXPECT_EQ(IniFile::fromBytes(file.toBytes()).value(c.section, c.key), c.value);
}

// A key already there keeps its spelling and place, but its line is written anew: "  xposit = 1"
// becomes "xposit=5". A new key goes after the last key of the first matching section, before the
// blank line and the comment that lead to the next one. In garbage_kept the unclosed "[Main" is no
// header, so a new section is added at the end, after the last line has been given its line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"into_an_empty_file", "", "Main", "XPosit", "5", "[Main]\nXPosit=5\n"},
        WriteCase{"in_place_with_its_own_spelling",
                  "; top\n[MAIN]\n  xposit = 1\nOther=keep\n\n[Else]\nA=1\n", "Main", "XPosit", "5",
                  "; top\n[MAIN]\nxposit=5\nOther=keep\n\n[Else]\nA=1\n"},
        WriteCase{"after_the_last_key_of_its_section", "[Main]\nA=1\n\n; about Else\n[Else]\nB=2\n",
                  "Main", "C", "3", "[Main]\nA=1\nC=3\n\n; about Else\n[Else]\nB=2\n"},
        WriteCase{"under_the_header_of_an_empty_section", "[Main]\n\n[Else]\n", "Main", "X", "1",
                  "[Main]\nX=1\n\n[Else]\n"},
        WriteCase{"new_section_with_the_file_s_line_ends", "[Else]\r\nB=2\r\n", "Main", "X", "1",
                  "[Else]\r\nB=2\r\n\r\n[Main]\r\nX=1\r\n"},
        WriteCase{"after_a_last_line_without_line_end", "[Main]\nA=1", "Main", "B", "2",
                  "[Main]\nA=1\nB=2\n"},
        WriteCase{"first_of_two_sections", "[Main]\nA=1\n[Else]\n[Main]\nB=2\n", "Main", "C", "3",
                  "[Main]\nA=1\nC=3\n[Else]\n[Main]\nB=2\n"},
        WriteCase{"garbage_kept", QByteArray("\x01\x00junk\n[Main\n=x\n", 15), "Main", "X", "1",
                  QByteArray("\x01\x00junk\n[Main\n=x\n\n[Main]\nX=1\n", 28)},
        WriteCase{"empty_value", "[Main]\nX=1\n", "Main", "X", "", "[Main]\nX=\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileTest, RefusesWhatWouldChangeTheFileStructure) {
    const QByteArray before = "[Main]\nX=1\n";
    struct Bad {
        QString section, key, value;
    };
    // Each entry would be lost or read back as something else. "X=Y" would be read as key X, a ']'
    // would close the header early, and the value "1\nY=2" would add a key Y. A blank at the end
    // of a key is trimmed when the line is read, so "X " could not be told from "X". The last
    // value is a Chinese character, which Windows-1252 cannot hold.
    const Bad bad[] = {
        {"", "X", "1"},
        {"Main", "", "1"},
        {"Ma]in", "X", "1"},
        {"Main", "X=Y", "1"},
        {"Main\n[Evil", "X", "1"},
        {"Main", "X\nY", "1"},
        {"Main", "X", "1\nY=2"},
        {"Main", "X", "1\r2"},
        {" Main", "X", "1"},
        {"Main", "X ", "1"},
        {"Main", "X", QString(QChar(0x4e2d))},
    };
    for (const Bad& b : bad) {
        IniFile file = IniFile::fromBytes(before);
        EXPECT_FALSE(file.setValue(b.section, b.key, b.value))
            << b.section.toStdString() << "/" << b.key.toStdString();
        // A refused call must leave nothing half done: the caller may still save the object.
        EXPECT_EQ(file.toBytes(), before);
    }
}

// Whatever a file holds, reading it never fails, and a key written to it comes back while
// every byte that was there stays as it was.
TEST(IniFileTest, ArbitraryBytesAreReadAndKept) {
    // The fixed seed gives the same bytes on each run, so the round number in a failure message is
    // enough to repeat it.
    QRandomGenerator random(20240611);
    // The characters that give an INI file its structure, plus a few letters and odd bytes. The
    // array holds a zero byte in the middle, so its length is taken with sizeof less the final
    // terminator; strlen would stop too soon.
    const char alphabet[] = "[]=;\"' \t\r\nabcXYZ01\x00\x80\xff";
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        // Sizes run from 0 to 399, so an empty file can come up as well.
        const int size = random.bounded(400);
        for (int i = 0; i < size; ++i) {
            // About one byte in three comes from the alphabet. With evenly random bytes alone,
            // headers and key lines would hardly ever form.
            bytes += random.bounded(3) == 0 ? alphabet[random.bounded(int(sizeof alphabet) - 1)]
                                            : char(random.bounded(256));
        }
        // The value read next is thrown away; it is enough that looking through such bytes does no
        // harm.
        IniFile file = IniFile::fromBytes(bytes);
        (void)file.value(QStringLiteral("abc"), QStringLiteral("X"));
        // The section name is too long to turn up by chance, so the key goes into a new section at
        // the end. That is why the old bytes can be expected as an unbroken start of the new ones.
        ASSERT_TRUE(file.setValue(QStringLiteral("KeptCheck"), QStringLiteral("Key"),
                                  QStringLiteral("42")));
        const QByteArray after = file.toBytes();
        EXPECT_TRUE(after.startsWith(bytes)) << "round " << round;
        // Looks the names up in another letter case than they were written in, so matching without
        // case is checked here too.
        EXPECT_EQ(
            IniFile::fromBytes(after).value(QStringLiteral("keptcheck"), QStringLiteral("KEY")),
            QStringLiteral("42"))
            << "round " << round;
    }
}

struct RemoveCase {
    const char* name;
    const char* before;
    const char* after;
};

class IniRemoveTest : public ::testing::TestWithParam<RemoveCase> {};

// The names are fixed to Main and ListOpen; the rows vary only the file around them.
TEST_P(IniRemoveTest, TakesOutOnlyTheKeyOfThatSection) {
    IniFile file = IniFile::fromBytes(GetParam().before);
    file.removeKey(QStringLiteral("Main"), QStringLiteral("ListOpen"));
    EXPECT_EQ(file.toBytes(), QByteArray(GetParam().after));
}

// In given_twice both lines must go. Reading takes the first match, so if only ListOpen=1 were
// removed, the later ListOpen=0 would take its place. Removing the last line leaves the line
// before it with its own line end, and a missing key changes no byte, not even the CRLF ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRemoveTest,
    ::testing::Values(
        RemoveCase{"first_key", "[Main]\nListOpen=1\nMaximize=No\n", "[Main]\nMaximize=No\n"},
        RemoveCase{"last_line_without_end", "[Main]\nX=1\nlistopen=0", "[Main]\nX=1\n"},
        RemoveCase{"given_twice", "[Main]\nListOpen=1\nX=1\nListOpen=0\n", "[Main]\nX=1\n"},
        RemoveCase{"other_section_kept", "[List]\nListOpen=1\n[Main]\nX=1\n",
                   "[List]\nListOpen=1\n[Main]\nX=1\n"},
        RemoveCase{"missing_is_nothing", "; note\r\n[Main]\r\nX=1\r\n",
                   "; note\r\n[Main]\r\nX=1\r\n"}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return info.param.name; });

// A removal is applied again to what another copy wrote meanwhile, as a changed value is.
TEST(IniFileDiskTest, RemovalSurvivesAnotherCopysSave) {
    ScratchFolder folder;
    writeBytes(QStringLiteral("VOXNOTE.INI"), "[Main]\nListOpen=1\nXPosit=1\n");
    // Made before the other write, so this object knows only XPosit=1. Saving its own text as it
    // stands would bring that 1 back; the expected result has the other copy's 5 and lacks
    // ListOpen.
    IniFile mine(QStringLiteral("VOXNOTE.INI"));
    mine.removeKey(QStringLiteral("Main"), QStringLiteral("ListOpen"));
    ASSERT_TRUE(writeIniString(QStringLiteral("VOXNOTE.INI"), QStringLiteral("Main"),
                               QStringLiteral("XPosit"), QStringLiteral("5")));
    ASSERT_TRUE(mine.save());
    EXPECT_EQ(readBytes(QStringLiteral("VOXNOTE.INI")), "[Main]\nXPosit=5\n");
}

// ---- On disk ------------------------------------------------------------------------------

TEST(IniFileDiskTest, WritesAndReadsInTheCurrentDirectory) {
    ScratchFolder folder;
    // The file does not exist yet. Reading it gives an empty string and no error, as for a missing
    // key.
    EXPECT_EQ(readIniString(QStringLiteral("VOXNOTE.INI"), QStringLiteral("Main"),
                            QStringLiteral("XPosit")),
              QString());
    // Each call is a load and a save of its own, so five in a row show that keys add up in the
    // order they are written.
    for (const char* key : {"Maximize", "XPosit", "YPosit", "Width", "Height"}) {
        ASSERT_TRUE(writeIniString(QStringLiteral("VOXNOTE.INI"), QStringLiteral("Main"),
                                   QString::fromLatin1(key), QStringLiteral("1")));
    }
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("VOXNOTE.INI"))),
              "[Main]\nMaximize=1\nXPosit=1\nYPosit=1\nWidth=1\nHeight=1\n");
    // Only the INI file may remain; a lock file or a temporary file with an ordinary name would
    // show up in this list.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"VOXNOTE.INI"});
}

// Two copies of the program read the file, then each saves its own section: the second save
// must not drop the section that the first one wrote.
TEST(IniFileDiskTest, SaveKeepsWhatAnotherCopyWroteMeanwhile) {
    ScratchFolder folder;
    writeBytes(QStringLiteral("VOXNOTE.INI"), "[Main]\nXPosit=1\n");
    // Both objects are made before either one saves, so the second still holds XPosit=1 when it
    // saves. The expected text has 7, which it can only have taken from the file.
    IniFile first(QStringLiteral("VOXNOTE.INI"));
    IniFile second(QStringLiteral("VOXNOTE.INI"));
    ASSERT_TRUE(
        first.setValue(QStringLiteral("Main"), QStringLiteral("XPosit"), QStringLiteral("7")));
    ASSERT_TRUE(second.setValue(QStringLiteral("BrowseReminders"), QStringLiteral("XPosit"),
                                QStringLiteral("9")));
    ASSERT_TRUE(first.save());
    ASSERT_TRUE(second.save());
    EXPECT_EQ(readBytes(QStringLiteral("VOXNOTE.INI")),
              "[Main]\nXPosit=7\n\n[BrowseReminders]\nXPosit=9\n");
}

// A copy that holds the lock and does not let go delays a save but does not lose it.
TEST(IniFileDiskTest, SavesEvenWhenTheLockIsNotReleased) {
    ScratchFolder folder;
    // The lock name is the INI file's name plus ".lock". It must stay the same as the one a save
    // uses, or this test would pass without a lock in the way. A QLockFile also blocks another one
    // in the same process, so no second process is needed. Being declared after the folder, it is
    // released before the folder goes.
    QLockFile other(QStringLiteral("VOXNOTE.INI.lock"));
    ASSERT_TRUE(other.lock());
    EXPECT_TRUE(writeIniString(QStringLiteral("VOXNOTE.INI"), QStringLiteral("Main"),
                               QStringLiteral("XPosit"), QStringLiteral("3")));
    EXPECT_EQ(readBytes(QStringLiteral("VOXNOTE.INI")), "[Main]\nXPosit=3\n");
}

// Makes a folder refuse new files for as long as it lives: by its mode for an ordinary user,
// by the immutable attribute for root (whom modes do not stop).
class UnwritableFolder {
public:
    // ok_ becomes true only when the last step has worked. On each earlier way out it stays false,
    // and the destructor then leaves the folder alone.
    explicit UnwritableFolder(const QString& path) : path_(path.toLocal8Bit()) {
        if (geteuid() != 0) {
            // Without write permission on the folder, no entry can be created, renamed or deleted
            // in it, though files already there can still be opened for writing.
            ok_ = chmod(path_.constData(), 0555) == 0;
            return;
        }
        const int fd = open(path_.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return;
        }
        int flags = 0;
        // Reads the flags first and adds one bit, because the set call replaces the whole set and
        // would otherwise drop the folder's other attributes.
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ok_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
    }
    // Must run before the scratch folder is removed, since nothing can be deleted from a locked
    // folder. Declaring this object after the ScratchFolder gives that order, also when a test is
    // skipped or an ASSERT leaves it early.
    ~UnwritableFolder() {
        if (!ok_) {
            return;
        }
        if (geteuid() != 0) {
            chmod(path_.constData(), 0755);
            return;
        }
        const int fd = open(path_.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Clears the one bit that the constructor set and keeps the rest.
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    // A copy would unlock the folder when it dies, while the first object still counts on the
    // lock.
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool ok() const { return ok_; }

private:
    QByteArray path_;
    bool ok_ = false;
};

// The file itself could still be written in place; a save that did so and then failed half
// way would leave it truncated, so a save that cannot make its new file fails as a whole.
TEST(IniFileDiskTest, UnwritableFolderLeavesTheFileWhole) {
    ScratchFolder folder;
    const QByteArray before = "[Other]\nKeep=this\n\n[Main]\nXPosit=1\n";
    writeBytes(QStringLiteral("VOXNOTE.INI"), before);
    // Comes after the file is written, because the folder takes no new files from here on.
    UnwritableFolder unwritable(folder.path());
    // ok() says only that the system call succeeded. Some file systems accept the change and
    // ignore it, so the probe tries to create a file; if that works, the test has nothing to show
    // and is skipped.
    if (!unwritable.ok() || QFile(QStringLiteral("probe")).open(QIODevice::WriteOnly)) {
        GTEST_SKIP() << "this file system cannot make a folder unwritable";
    }
    IniFile file(QStringLiteral("VOXNOTE.INI"));
    ASSERT_TRUE(
        file.setValue(QStringLiteral("Main"), QStringLiteral("XPosit"), QStringLiteral("2")));
    // Both ways of saving are tried, the object's own save and the one-call write. Each must
    // report the failure and leave the bytes as they were.
    EXPECT_FALSE(file.save());
    EXPECT_FALSE(writeIniString(QStringLiteral("VOXNOTE.INI"), QStringLiteral("Main"),
                                QStringLiteral("YPosit"), QStringLiteral("2")));
    EXPECT_EQ(readBytes(QStringLiteral("VOXNOTE.INI")), before);
}

// A process that saves over and over is killed at moments spread over its saves; each time the
// file must be one of the two versions it writes, whole.
TEST(IniFileDiskTest, KilledWhileSavingLeavesAWholeFile) {
    ScratchFolder folder;
    // Big enough that writing and syncing it takes a while, so that most kills land in a save.
    QByteArray others;
    // Comes to about 140 KB: 3000 sections of some 47 bytes each.
    for (int i = 0; i < 3000; ++i) {
        others += "[Other" + QByteArray::number(i) + "]\nKey=what another program keeps here\n";
    }
    // The two versions differ in one digit and have the same length, so a file cut short matches
    // neither. The blank line before [Main] is there from the start, and a save that changes the
    // key in place keeps it.
    const QByteArray versionOne = others + "\n[Main]\nXPosit=1\n";
    const QByteArray versionTwo = others + "\n[Main]\nXPosit=2\n";
    writeBytes(QStringLiteral("VOXNOTE.INI"), versionOne);

    int killedInsideSave = 0;
    for (int round = 0; round < 12; ++round) {
        int progress[2];
        // The pipe is made before the fork, so that parent and child each hold both ends and can
        // close the one they do not use.
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child: tells the parent where it is ("b" before a save, "e" after it), and
            // never outlives the test.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(progress[0]);
            // The bound only stops a runaway child. It is far more than the child can do before it
            // is killed; reaching it would end the child normally and fail the check on its
            // status.
            for (int n = 0; n < 100000; ++n) {
                // Written before the file is loaded, so the span from "b" to "e" covers the load
                // as well as the save. Two bytes a round are too few to fill the pipe, which
                // nobody reads until the child is dead.
                [[maybe_unused]] auto b = write(progress[1], "b", 1);
                IniFile file(QStringLiteral("VOXNOTE.INI"));
                file.setValue(QStringLiteral("Main"), QStringLiteral("XPosit"),
                              n % 2 ? QStringLiteral("1") : QStringLiteral("2"));
                // _exit skips the exit handlers and output buffers inherited from the test
                // process. The parent sees an ordinary exit instead of a signal and reports it.
                if (!file.save()) {
                    _exit(3);
                }
                [[maybe_unused]] auto e = write(progress[1], "e", 1);
            }
            _exit(0);
        }
        // While the parent kept its own write end open, the read loop below would never reach the
        // end of the pipe and would hang.
        close(progress[1]);
        // The waits grow from 20 ms in round 0 to 97 ms in round 11, so the kills fall at
        // different points of the work.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child has been waited for, it can no longer touch the file or the pipe, so what
        // is read below is final.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself: " << status;

        QByteArray told;
        char buffer[4096];
        for (ssize_t got; (got = read(progress[0], buffer, sizeof buffer)) > 0;) {
            told.append(buffer, got);
        }
        close(progress[0]);
        // A last byte "b" means that the matching "e" was never sent: the child died between the
        // two. For example "bebeb" is two finished saves and one cut off.
        if (told.endsWith('b')) {
            ++killedInsideSave;
        }
        const QByteArray now = readBytes(QStringLiteral("VOXNOTE.INI"));
        // The file is not put back between rounds; each round starts from whichever version the
        // last kill left.
        ASSERT_TRUE(now == versionOne || now == versionTwo)
            << "round " << round << ": " << now.size() << " bytes after " << told.size() / 2
            << " saves";
    }
    // Without kills inside a save, the test would have shown nothing.
    EXPECT_GT(killedInsideSave, 0);
    // The count depends on the speed of the machine and disk, so it is printed to show how much a
    // run has really tested.
    std::printf("[ info ] %d of 12 kills landed inside a save\n", killedInsideSave);
}

} // namespace
} // namespace vocalert::core
