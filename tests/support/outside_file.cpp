/*
 * Each helper opens the file afresh by its path, so a checksum or read reflects what is on disk at
 * that moment.
 */
#include "tests/support/outside_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace vocalert::testing {

OutsideFile::OutsideFile(const QByteArray& contents) {
    QFile file(path());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(contents);
    }
}

QByteArray OutsideFile::checksum() const {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

bool OutsideFile::linkFrom(const QString& linkPath) const {
    return QFile::link(path(), linkPath);
}

bool isPlainFile(const QString& path) {
    const QFileInfo info(path);
    // isFile() follows a link to its target, so a link to a regular file is ruled out only by
    // isSymLink().
    return info.isFile() && !info.isSymLink();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool putFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // WriteOnly truncates first, so shorter bytes leave no old tail behind.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace vocalert::testing
