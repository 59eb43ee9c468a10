#pragma once
// A progress bar on standard error, "[#######       ]  52%  520/1000 reminders", drawn
// again in place as the work goes on; only on a terminal, where a script's log gets none.

#include <QString>

#include <cstdio>

namespace vocalert::app {

class TerminalProgress {
public:
    TerminalProgress(std::FILE* out, bool terminal, QString unit);
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    ~TerminalProgress(); // ends the bar's line

    void show(int done, int total);

private:
    std::FILE* out_;
    bool terminal_;
    QString unit_;
    int shownPercent_ = -1;
};

// `text` safe to print on a terminal: its control characters (an escape sequence in an
// event's text) shown as \xNN instead of being carried out.
QString terminalText(const QString& text);

} // namespace vocalert::app
