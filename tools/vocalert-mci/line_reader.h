#pragma once
// Reads standard input line by line on a thread of its own, so that a terminal, a pipe
// and a file all work the same, and hands each line to the GUI thread as it arrives.

#include <QObject>
#include <QString>

#include <thread>

class LineReader : public QObject {
    Q_OBJECT
public:
    LineReader();
    ~LineReader() override;

    // Starts reading; lines and the end of the input arrive as queued signals.
    void start();

signals:
    void lineRead(const QString& line);
    void inputEnded();

private:
    std::thread thread_;
};
