/*
 * Turns a count of finished items into a text bar, on a terminal or as lines in a file. show() is
 * called with the running count and skips calls that would change nothing visible; finish() ends
 * the terminal's line.
 */
#include "progress_bar.h"

#include <algorithm>

namespace {

constexpr int BarWidth = 30;

int percentOf(std::int64_t done, std::int64_t total) {
    // An empty copy counts as complete, which also avoids dividing by zero.
    if (total <= 0) {
        return 100;
    }
    return int(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
}

} // namespace

ProgressBar::ProgressBar(std::FILE* out, bool terminal, std::int64_t total, QString unit)
    : out_(out), terminal_(terminal), total_(total), unit_(std::move(unit)) {}

QString ProgressBar::text(std::int64_t done, std::int64_t total, const QString& unit) {
    const int percent = percentOf(done, total);
    // Both divisions round down: 520 of 1000 is 52%, and 52 * 30 / 100 fills 15 of 30 places.
    const int filled = percent * BarWidth / 100;
    return QStringLiteral("[%1%2] %3%  %4/%5 %6")
        .arg(QString(filled, u'#'), QString(BarWidth - filled, u' '))
        .arg(percent, 3)
        .arg(done)
        .arg(total)
        .arg(unit);
}

void ProgressBar::show(std::int64_t done) {
    const int percent = percentOf(done, total_);
    if (terminal_) {
        // Drawn again only when it changes: a copy of a million rows writes a hundred bars.
        if (percent == shownPercent_ && done != total_) {
            return;
        }
        shownPercent_ = percent;
        std::fprintf(out_, "\r%s", qUtf8Printable(text(done, total_, unit_)));
        drawn_ = true;
    } else {
        // Here shownPercent_ holds tenths: of 1000, 99 writes nothing, 100 the first line, 250 the
        // line for tenth 2.
        const int tenth = percent / 10;
        if (tenth <= shownPercent_ || (tenth == 0 && done != total_)) {
            return;
        }
        shownPercent_ = tenth;
        std::fprintf(out_, "%s\n", qUtf8Printable(text(done, total_, unit_)));
    }
    std::fflush(out_);
}

void ProgressBar::finish() {
    if (terminal_ && drawn_) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}
