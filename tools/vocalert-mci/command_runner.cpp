/*
 * Queues the incoming lines and drains the queue on three occasions: a new line, the end of the
 * input and the end of a sleep. While sleeping_ is set lines only pile up, which keeps them in
 * order. The end is checked after a drain and whenever the session's sounds finish, because either
 * can come last.
 */
#include "command_runner.h"

#include "runtime/sound/mci_send_string.h"

#include <QRegularExpression>
#include <QTimer>

#include <iostream>

using vocalert::runtime::mciErrorText;
using vocalert::runtime::mciSendString;

namespace {

constexpr int ReplyLength = 256;

} // namespace

CommandRunner::CommandRunner() {
    connect(&session_, &vocalert::runtime::MciSession::soundsFinished, this,
            &CommandRunner::finishWhenQuiet);
}

void CommandRunner::addLine(const QString& line) {
    lines_.push_back(line);
    runWaitingLines();
}

void CommandRunner::endOfInput() {
    inputEnded_ = true;
    runWaitingLines();
}

void CommandRunner::runWaitingLines() {
    // Seven digits at most, so the longest wait, 9999999, fits an int; "sleep 12345678" does not
    // match and goes to MCI as a command.
    static const QRegularExpression sleepLine(QStringLiteral("^\\s*sleep\\s+(\\d{1,7})\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    while (!sleeping_ && !lines_.empty()) {
        const QString line = lines_.front();
        lines_.pop_front();
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) {
            continue;
        }
        if (const auto match = sleepLine.match(line); match.hasMatch()) {
            sleeping_ = true;
            QTimer::singleShot(match.captured(1).toInt(), Qt::PreciseTimer, this, [this] {
                sleeping_ = false;
                runWaitingLines();
            });
            return;
        }
        QString reply;
        const quint32 result = mciSendString(session_, line, &reply, ReplyLength);
        if (result != 0) {
            allSucceeded_ = false;
            reply = mciErrorText(result);
        }
        // std::endl flushes, so a reader on a pipe sees each result at once.
        std::cout << result << '\t' << reply.toStdString() << std::endl;
    }
    finishWhenQuiet();
}

void CommandRunner::finishWhenQuiet() {
    if (inputEnded_ && !sleeping_ && lines_.empty() && session_.playingCount() == 0) {
        emit finished();
    }
}
