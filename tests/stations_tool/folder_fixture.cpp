#include "tests/stations_tool/folder_fixture.h"

#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "store/row_run.h"
#include "store/side_tables.h"
#include "store/store_context.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <limits>

namespace vocalert::testing {

namespace {

// The current directory is the store's folder while a store is open in it.
class InFolder {
public:
    // The old directory is saved in the initializer, before the body changes it, and the
    // destructor goes back to it even when a failed ASSERT returns early.
    explicit InFolder(const QString& dir) : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir);
    }
    // A copy would restore the directory a second time, at the end of its own life.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    ~InFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

void openMaking(store::ReminderStore& store, bool make) {
    store::Status opened = store.open();
    if (make && opened.is(core::ErrorCode::FileNotFound)) {
        ASSERT_TRUE(store.create().ok());
        opened = store.open();
    }
    ASSERT_TRUE(opened.ok()) << opened.code() << ' ' << qPrintable(opened.driverText());
    ASSERT_TRUE(spinUntil([&] { return !store.checking() || store.checkEnded(); }, 60000));
    if (store.checkEnded()) {
        const store::Status verdict = store.checkVerdict();
        store.checkSettled(verdict.ok());
        ASSERT_TRUE(verdict.ok());
    }
}

// Length and content both depend on `i`, so swapped or cut recordings show up: waveOf(3) is "RIFF"
// and 403 bytes that begin 3, 34, 65.
QByteArray waveOf(int i) {
    QByteArray sound("RIFF");
    for (int b = 0; b < 400 + i; ++b) {
        sound.append(char((b * 31 + i) & 0xFF));
    }
    return sound;
}

// Puts `after` behind the name's terminator. The field is zeroed first and the copy is capped at
// its size, so a long tail is cut; the name must be shorter than the field to keep its terminator.
void setWave(store::ReminderRecord& record, const QByteArray& name, const QByteArray& after) {
    std::memset(record.waveFile, 0, sizeof record.waveFile);
    QByteArray bytes = name + '\0' + after;
    std::memcpy(record.waveFile, bytes.constData(),
                std::min(sizeof record.waveFile, std::size_t(bytes.size())));
}

} // namespace

SampleReminders sampleReminders(int count, std::uint32_t firstId, bool marks) {
    SampleReminders sample;
    for (int i = 0; i < count; ++i) {
        store::ReminderRecord r = store::clearedRecord();
        r.wordId = firstId - std::uint32_t(i) * 7;
        if (i % 25 != 7) {
            store::setWordBytes(r, QByteArray("Zahn\xe4rztin \x80 ") + QByteArray::number(firstId) +
                                       '-' + QByteArray::number(i));
        }
        const QByteArray wave =
            "REM" + QByteArray::number(firstId % 1000 + std::uint32_t(i)).rightJustified(5, '0') +
            ".WAV";
        setWave(r, wave, i % 2 == 0 ? QByteArray("\x01junk") : QByteArray());
        r.repeat[0] = char('0' + i % 3);
        r.repeatNum = std::uint8_t(i % 256);
        r.mirroredRepeatNum = std::uint8_t((i * 3) % 256);
        r.date = 80000 + i;
        r.mirroredDate = -i;
        r.time = i * 100 + 1;
        r.mirroredTime = std::numeric_limits<std::int32_t>::max() - i;
        r.deleteReminder[0] = i % 2 == 1 ? '1' : ' ';
        if (i % 3 == 0) {
            sample.waves[QString::fromLatin1(wave)] = waveOf(i);
        }
        sample.records.push_back(r);
    }
    if (marks) {
        sample.scanMark = 115000000 + firstId;
        sample.seenMark = 115000005 + firstId;
    }
    sample.missed = {{sample.records.at(1).wordId, 114999990},
                     {sample.records.at(0).wordId, 114999995}};
    store::Snooze own;
    own.wordId = sample.records.at(0).wordId;
    own.word = store::wordBytes(sample.records.at(0));
    own.waveFile = QByteArray(sample.records.at(0).waveFile);
    own.minute = 115000010;
    store::Snooze gone;
    gone.wordId = firstId + 1;
    gone.word = QByteArray("Deleted after its last play").leftJustified(30, ' ');
    gone.waveFile = "REMGONE.WAV";
    gone.minute = 115000020;
    sample.snoozes = {own, gone};
    // In identifier order, as they read back.
    sample.recurrences = {
        {sample.records.at(2).wordId, QByteArray("FREQ=MONTHLY;BYDAY=-1FR"), 82000, 360001},
        {sample.records.at(0).wordId, QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH;COUNT=9"),
         82001, 3000001},
    };
    std::sort(sample.recurrences.begin(), sample.recurrences.end(),
              [](const auto& a, const auto& b) { return a.wordId < b.wordId; });
    sample.waves[QStringLiteral("REMGONE.WAV")] = waveOf(999);
    return sample;
}

void fillFolder(const QString& dir, const SampleReminders& sample) {
    {
        const InFolder in(dir);
        store::ReminderStore store;
        openMaking(store, true);
        const store::LockOwner owner;
        ASSERT_TRUE(store.tryBegin(owner).ok());
        for (std::size_t i = 0; i < sample.records.size(); ++i) {
            ASSERT_TRUE(store.insertRow(sample.records[i]).ok());
            if (i == sample.records.size() / 2) {
                store::ReminderRecord doomed = store::clearedRecord();
                doomed.wordId = 4000000000U;
                const store::Result<std::int64_t> recno = store.insertRow(doomed);
                ASSERT_TRUE(recno.ok());
                const store::Result<bool> found = store.deleteRow(*recno);
                ASSERT_TRUE(found.ok());
                ASSERT_TRUE(*found);
            }
        }
        store::SideTables& side = store.sideTables();
        if (sample.scanMark) {
            ASSERT_TRUE(side.writeScanMark(*sample.scanMark).ok());
        }
        if (sample.seenMark) {
            ASSERT_TRUE(side.writeSeenMark(*sample.seenMark).ok());
        }
        for (const store::MissedEntry& entry : sample.missed) {
            ASSERT_TRUE(side.addMissed(entry).ok());
        }
        for (const store::Snooze& snooze : sample.snoozes) {
            ASSERT_TRUE(side.addSnooze(snooze).ok());
        }
        for (const store::Recurrence& recurrence : sample.recurrences) {
            ASSERT_TRUE(side.writeRecurrence(recurrence).ok());
        }
        ASSERT_TRUE(store.tryCommit(owner).ok());
        store.close();
    }
    for (const auto& [name, sound] : sample.waves) {
        QFile file(QDir(dir).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(sound), sound.size());
    }
}

FolderReminders readFolder(const QString& dir) {
    FolderReminders read;
    {
        const InFolder in(dir);
        EXPECT_TRUE(QFile::exists(store::reminderFileName())) << qPrintable(dir);
        store::ReminderStore store;
        openMaking(store, false);
        store::Result<std::unique_ptr<store::RowRun>> run =
            store.startRun(store::Order::Record, store::Direction::Forward, store::Bound{});
        EXPECT_TRUE(run.ok()) << run.status().code();
        while (run.ok() && run.value()) {
            const store::Result<std::optional<store::schema::StoredRow>> row = run.value()->step();
            EXPECT_TRUE(row.ok()) << row.status().code();
            if (!row.ok() || !*row) {
                break;
            }
            read.images.push_back(store::recordImage((*row)->record));
        }
        store::SideTables& side = store.sideTables();
        read.scanMark = side.readScanMark().valueOr({});
        read.seenMark = side.readSeenMark().valueOr({});
        for (const store::MissedEntry& entry : side.readMissed().valueOr({})) {
            read.missed.emplace_back(entry.wordId, entry.minute);
        }
        for (const store::Snooze& snooze : side.readSnoozes().valueOr({})) {
            read.snoozes.emplace_back(snooze.wordId, snooze.word, snooze.waveFile, snooze.minute);
        }
        read.recurrences = side.readRecurrences().valueOr({});
        store.close();
    }
    const QDir folder(dir);
    for (const QString& name : folder.entryList({QStringLiteral("*.WAV")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        read.waves[name] = file.readAll();
    }
    return read;
}

FolderReminders expectedFolder(const SampleReminders& sample) {
    FolderReminders expected;
    for (const store::ReminderRecord& record : sample.records) {
        expected.images.push_back(store::recordImage(record));
    }
    expected.scanMark = sample.scanMark;
    expected.seenMark = sample.seenMark;
    for (const store::MissedEntry& entry : sample.missed) {
        expected.missed.emplace_back(entry.wordId, entry.minute);
    }
    std::sort(expected.missed.begin(), expected.missed.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const store::Snooze& snooze : sample.snoozes) {
        expected.snoozes.emplace_back(snooze.wordId, snooze.word, snooze.waveFile, snooze.minute);
    }
    expected.recurrences = sample.recurrences;
    expected.waves = sample.waves;
    return expected;
}

void expectSameReminders(const FolderReminders& actual, const FolderReminders& expected) {
    EXPECT_EQ(actual.images.size(), expected.images.size());
    EXPECT_EQ(actual.images, expected.images);
    EXPECT_EQ(actual.scanMark, expected.scanMark);
    EXPECT_EQ(actual.seenMark, expected.seenMark);
    EXPECT_EQ(actual.missed, expected.missed);
    EXPECT_EQ(actual.snoozes, expected.snoozes);
    EXPECT_EQ(actual.recurrences, expected.recurrences);
    EXPECT_EQ(actual.waves.size(), expected.waves.size());
    for (const auto& [name, sound] : expected.waves) {
        const auto found = actual.waves.find(name);
        ASSERT_NE(found, actual.waves.end()) << qPrintable(name);
        EXPECT_EQ(found->second, sound) << qPrintable(name);
    }
}

} // namespace vocalert::testing
