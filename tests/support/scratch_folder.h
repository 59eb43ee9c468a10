#pragma once
// A fresh temporary folder made the current directory for one test, as the program keeps
// all its files in the current directory. The previous directory comes back at the end.

#include <QString>
#include <QTemporaryDir>

namespace vocalert::testing {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace vocalert::testing
