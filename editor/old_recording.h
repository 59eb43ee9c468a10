#pragma once
// The recording a reminder had when a form opened to change it, so that a change that does
// not complete can put it back.
//
// The backup "twave.wav" is made as it always was, but it is one file for the whole
// program: a second form changing another reminder overwrites it, and a reminder without
// a recording leaves it holding some other reminder's message. Copied back, either would
// give this reminder a message that was never its own. So the form also keeps a copy of
// its own and restores from that; when the reminder had no wave file at opening, a change
// that does not complete removes what the form recorded.

#include <QByteArray>
#include <QString>

namespace vocalert::editor {

inline const QString BackupWaveFile = QStringLiteral("twave.wav");

class OldRecording {
public:
    // Copies the wave file `name` (a bare file name) to "twave.wav" and keeps its
    // contents. A file that does not exist is noted as such; nothing is reported.
    void take(const QString& name);
    // The same without the copy to "twave.wav": only this form puts it back.
    void keep(const QString& name);
    // Puts the kept recording back under the name it was taken from, or removes the file
    // of that name when there was none. Does nothing before take().
    void putBack() const;

private:
    QString name_;
    bool taken_ = false;
    bool existed_ = false;
    QByteArray contents_;
};

} // namespace vocalert::editor
