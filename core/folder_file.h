#pragma once
// Writing a file of the working folder without following a symbolic link.
//
// Another station writes the shared folder, so any name in it may be a symbolic link to a
// file elsewhere. The program's own writes (recordings, "twave.wav", VOXNOTE.INI) must land
// in the folder: the new contents go into a fresh file beside the target (created with
// O_EXCL | O_NOFOLLOW, so it cannot be a link either), which is then renamed over the name.
// rename(2) replaces the directory entry itself: a link there is replaced, its target is
// never opened for writing. Reading through a link stays as it was.
//
// Like QSaveFile, a write that fails half-way leaves the old file as it was, and readers of
// the old file (a sound still playing it) keep what they opened.

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace vocalert::core {

class FolderFile {
public:
    // `path` is the file to replace; a relative path is taken from the current directory.
    explicit FolderFile(const QString& path);
    ~FolderFile(); // removes the new file unless it was committed
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    // Creates the new file beside the target. False when it cannot be made.
    bool open();
    // Appends `bytes`. False (and the write is spoilt) when not all of them were written.
    bool write(QByteArrayView bytes);
    // Gives the new file this modification time (kept by the rename). False, and the write
    // spoilt, when the system refused.
    bool setModificationTime(const QDateTime& time);
    // Puts the new file in place under the target's name: flushed to disk, with the old
    // file's permissions when that was a regular file, then renamed over the name. False
    // when anything failed; the target is then as it was.
    bool commit();
    // Drops the new file.
    void cancel();

private:
    QString path_;
    QString tempPath_;
    int fd_ = -1;
    bool failed_ = false;
};

// Replaces the file at `path` with `bytes` as FolderFile does.
bool replaceFolderFile(const QString& path, QByteArrayView bytes);

// Sets the modification time of the name `path` itself: a symbolic link there gets the time,
// the file it points to is not touched.
bool setFolderFileTime(const QString& path, const QDateTime& time);

} // namespace vocalert::core
