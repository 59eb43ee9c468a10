/*
 * Draws a progress line that overwrites itself and makes text fit to show on a terminal. show()
 * redraws when the percentage changes, and the destructor ends the line if one was drawn, which a
 * shownPercent_ of -1 rules out.
 */
#include "app/terminal_progress.h"

#include <algorithm>

namespace vocalert::app {

namespace {

constexpr int BarWidth = 30;

} // namespace

TerminalProgress::TerminalProgress(std::FILE* out, bool terminal, QString unit)
    : out_(out), terminal_(terminal), unit_(std::move(unit)) {}

TerminalProgress::~TerminalProgress() {
    if (terminal_ && shownPercent_ >= 0) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}

void TerminalProgress::show(int done, int total) {
    if (!terminal_) {
        return;
    }
    // Widened before multiplying, so large counts do not overflow. 520 of 1000 gives 52 percent
    // and 52 * 30 / 100 = 15 filled places; a total of 0 counts as complete.
    const int percent = total > 0 ? std::clamp(int(qint64(done) * 100 / total), 0, 100) : 100;
    if (percent == shownPercent_ && done != total) {
        return;
    }
    shownPercent_ = percent;
    const int filled = percent * BarWidth / 100;
    const QString bar = QStringLiteral("\r[%1%2] %3%  %4/%5 %6")
                            .arg(QString(filled, u'#'), QString(BarWidth - filled, u' '))
                            .arg(percent, 3)
                            .arg(done)
                            .arg(total)
                            .arg(unit_);
    std::fputs(qUtf8Printable(bar), out_);
    std::fflush(out_);
}

QString terminalText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Format characters are escaped too, as they can reorder or hide text unseen.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace vocalert::app
