// Every write of the form's wave files lands in the working folder: a name planted there as
// a symbolic link to a file elsewhere is replaced in the folder, and the file it points to
// keeps its bytes. Reading through a link stays allowed.
#include "editor/old_recording.h"
#include "editor/text_speech.h"
#include "runtime/sound/wave_file.h"
#include "runtime/sound/wave_format.h"
#include "tests/support/outside_file.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

const QString Name = QStringLiteral("REM00005.WAV");
const QByteArray OldMessage("the old recording");

struct LinkedWaveWrite {
    const char* name;
    // Plants the link (with `link`, which makes the name a link to the outside file) and
    // writes the name the way the program does; true when the write said it succeeded.
    std::function<bool(const std::function<void()>& link)> write;
    // What the folder's file must hold afterwards; empty: a wave file of any contents.
    QByteArray expected;
};

void PrintTo(const LinkedWaveWrite& row, std::ostream* os) {
    *os << row.name;
}

class LinkedWaveWrites : public ::testing::TestWithParam<LinkedWaveWrite> {};

TEST_P(LinkedWaveWrites, LandInTheFolderAndLeaveTheLinksTargetAlone) {
    ScratchFolder folder;
    const OutsideFile outside("RIFF outside the folder");
    const QByteArray before = outside.checksum();
    const auto link = [&] {
        QFile::remove(folder.file(Name));
        ASSERT_TRUE(outside.linkFrom(folder.file(Name)));
    };
    EXPECT_TRUE(GetParam().write(link));
    EXPECT_EQ(outside.checksum(), before) << "the write followed the link";
    ASSERT_TRUE(isPlainFile(folder.file(Name))) << "the link was not replaced";
    const QByteArray written = fileBytes(folder.file(Name));
    if (GetParam().expected.isEmpty()) {
        EXPECT_TRUE(written.startsWith("RIFF")) << "no wave file";
        EXPECT_GT(written.size(), 44);
    } else {
        EXPECT_EQ(written, GetParam().expected);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{Name})
        << "a new file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, LinkedWaveWrites,
    ::testing::Values(
        // A recording saved by the sound commands (and a voice's sample, in its own file).
        LinkedWaveWrite{"SavedRecording",
                        [](const std::function<void()>& link) {
                            link();
                            return runtime::writeWaveFile(QDir::current().filePath(Name),
                                                          runtime::WaveFormat{},
                                                          QByteArray(2000, '\x80'));
                        },
                        {}},
        // The reminder's text spoken into its wave file.
        LinkedWaveWrite{"SpokenText",
                        [](const std::function<void()>& link) {
                            link();
                            return runTaskFor(editor::speakIntoWaveFile(
                                                  QStringLiteral("Feed the cat"), Name, nullptr))
                                .value_or(false);
                        },
                        {}},
        // A cancelled change puts the old recording back under a name that became a link
        // while the form was open.
        LinkedWaveWrite{"OldRecordingPutBack",
                        [](const std::function<void()>& link) {
                            EXPECT_TRUE(putFileBytes(QDir::current().filePath(Name), OldMessage));
                            editor::OldRecording old;
                            old.take(Name);
                            QFile::remove(QDir::current().filePath(editor::BackupWaveFile));
                            link();
                            old.putBack();
                            return true;
                        },
                        OldMessage}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
