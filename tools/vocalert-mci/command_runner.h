#pragma once
// Runs the lines of vocalert-mci's input one after another in one MCI session and prints
// a line for each command: the result number, a tab, and the reply (for an error, the
// error's description). Besides MCI commands it knows "sleep N", which waits N
// milliseconds before the next line, so that a command file can let a recording run.
// Blank lines and lines starting with '#' are skipped. Once the input has ended and the
// sounds have finished, it quits.

#include "runtime/sound/mci_session.h"

#include <QObject>
#include <QString>

#include <deque>

class CommandRunner : public QObject {
    Q_OBJECT
public:
    CommandRunner();

    void addLine(const QString& line);
    void endOfInput();
    // True when every command returned 0.
    bool allSucceeded() const { return allSucceeded_; }

signals:
    void finished();

private:
    void runWaitingLines();
    void finishWhenQuiet();

    vocalert::runtime::MciSession session_;
    std::deque<QString> lines_;
    bool sleeping_ = false;
    bool inputEnded_ = false;
    bool allSucceeded_ = true;
};
