#pragma once
// A file outside the working folder, for the tests that put a symbolic link to it into the
// folder: the program may read through the link but must never write where it points. And
// the plain reads and writes those tests make of the files on either side.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vocalert::testing {

class OutsideFile {
public:
    explicit OutsideFile(const QByteArray& contents = QByteArrayLiteral("outside the folder\n"));

    QString path() const { return dir_.filePath(QStringLiteral("OUTSIDE")); }
    // The file's SHA-256 now, in hex; empty when it cannot be read.
    QByteArray checksum() const;
    // Makes `linkPath` a symbolic link to this file (as `ln -s OUTSIDE linkPath`).
    bool linkFrom(const QString& linkPath) const;

private:
    QTemporaryDir dir_;
};

// Whether `path` is a regular file itself, not a symbolic link.
bool isPlainFile(const QString& path);

// The bytes of the file at `path` (through a link); empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Makes `bytes` the whole of the file at `path`, as a test plants what a file holds; false
// when it cannot be written.
bool putFileBytes(const QString& path, const QByteArray& bytes);

} // namespace vocalert::testing
