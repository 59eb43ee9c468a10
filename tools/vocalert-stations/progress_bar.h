#pragma once
// The progress of a copy on standard error: "[#######       ] 52%  520/1000 reminders".
// On a terminal the bar is drawn again in place (a carriage return before it) whenever it
// changes; into a file or a pipe, where that would leave a heap of half lines, it writes a
// line each time another tenth is done.

#include <QString>

#include <cstdint>
#include <cstdio>

class ProgressBar {
public:
    ProgressBar(std::FILE* out, bool terminal, std::int64_t total, QString unit);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `done` of the total are done now.
    void show(std::int64_t done);
    // The copy has ended (the bar stays as it was, the line ended).
    void finish();

    // The bar's text for `done` of `total`.
    static QString text(std::int64_t done, std::int64_t total, const QString& unit);

private:
    std::FILE* out_;
    bool terminal_;
    std::int64_t total_;
    QString unit_;
    int shownPercent_ = -1; // what the terminal shows, or the last tenth written
    bool drawn_ = false;
};
