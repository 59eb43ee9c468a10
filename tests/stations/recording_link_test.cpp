// A recording in the working folder is written only into the folder: a symbolic link of its
// name (`ln -s OUTSIDE REM00042.WAV`) is replaced by the station's own copy when a newer one
// is fetched from the server before a play, and the file it points to stays as it was. The
// play then finds the server's recording under the name, as at any other station.
#include "store/recordings.h"
#include "tests/stations/backend_fixture.h"
#include "tests/support/outside_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utime.h>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

using RecordingFetch = BackendTest;

const QString Name = QStringLiteral("REM00042.WAV");

QDateTime modified(const QString& path) {
    return QFileInfo(path).lastModified();
}

// A file elsewhere from long ago: any copy the server keeps is newer.
void makeOld(const OutsideFile& outside) {
    QFile file(outside.path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC),
                                 QFileDevice::FileModificationTime));
}

TEST_P(RecordingFetch, ReplacesALinkOfTheNameInTheFolderAndLeavesItsTargetAlone) {
    EXPECT_TRUE(putFileBytes(folder.file(Name), QByteArray("RIFF kept on the server")));
    ASSERT_TRUE(store::shareRecording(*store_, Name).ok());
    const QDateTime kept = modified(folder.file(Name));

    std::unique_ptr<store::ReminderBackend> second = openAnother();
    {
        ScratchFolder other; // the second station's working folder
        const OutsideFile outside("RIFF outside the folder");
        makeOld(outside);
        const QDateTime outsideTime = modified(outside.path());
        ASSERT_TRUE(outside.linkFrom(other.file(Name)));
        const QByteArray before = outside.checksum();

        ASSERT_TRUE(store::refreshRecording(*second, Name).ok());
        EXPECT_EQ(outside.checksum(), before) << "the fetch wrote through the link";
        EXPECT_EQ(modified(outside.path()), outsideTime);
        ASSERT_TRUE(isPlainFile(other.file(Name))) << "the link was not replaced";
        EXPECT_EQ(fileBytes(other.file(Name)), QByteArray("RIFF kept on the server"));
        EXPECT_EQ(modified(other.file(Name)), kept);
        EXPECT_EQ(
            QDir(other.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{Name})
            << "a new file was left behind";
    }
    second->close();
}

// A name that cannot be written at all fails as a file that cannot be written (5), and the
// play goes on with what the folder holds.
TEST_P(RecordingFetch, ADirectoryInThePlaceOfTheCopyFailsAndStays) {
    EXPECT_TRUE(putFileBytes(folder.file(Name), QByteArray("RIFF kept on the server")));
    ASSERT_TRUE(store::shareRecording(*store_, Name).ok());
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    {
        ScratchFolder other;
        ASSERT_TRUE(QDir(other.path()).mkdir(Name));
        const utimbuf longAgo{978350400, 978350400}; // 2001: the server's copy is newer
        ASSERT_EQ(::utime(QFile::encodeName(other.file(Name)).constData(), &longAgo), 0);
        EXPECT_EQ(store::refreshRecording(*second, Name).code(), 5);
        EXPECT_TRUE(QFileInfo(other.file(Name)).isDir());
        EXPECT_EQ(
            QDir(other.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{Name});
    }
    second->close();
}

// Sharing reads through a link (reads may follow one) and gives the time the server kept
// the recording to the name itself: the file the link points to keeps its own.
TEST_P(RecordingFetch, SharingARecordingThatIsALinkLeavesItsTargetsTimeAlone) {
    const OutsideFile outside("RIFF recorded elsewhere");
    makeOld(outside);
    const QDateTime outsideTime = modified(outside.path());
    ASSERT_TRUE(outside.linkFrom(folder.file(Name)));
    ASSERT_TRUE(store::shareRecording(*store_, Name).ok());
    EXPECT_EQ(modified(outside.path()), outsideTime);

    std::unique_ptr<store::ReminderBackend> second = openAnother();
    {
        ScratchFolder other;
        ASSERT_TRUE(store::refreshRecording(*second, Name).ok());
        EXPECT_EQ(fileBytes(other.file(Name)), QByteArray("RIFF recorded elsewhere"));
    }
    second->close();
}

INSTANTIATE_TEST_SUITE_P(OnTheServer, RecordingFetch, ::testing::Values(Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>&) {
                             return std::string("Server");
                         });

} // namespace
