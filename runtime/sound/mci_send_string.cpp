/*
 * Parses a command, runs it in the caller's session and returns the outcome as a number.
 */
#include "runtime/sound/mci_send_string.h"

#include "runtime/sound/mci_command.h"

namespace vocalert::runtime {

quint32 mciSendString(MciSession& session, const QString& command, QString* reply, int replyLength,
                      Window* /*notify*/) {
    QString answer;
    const ParsedMciCommand parsed = parseMciCommand(command);
    const MciError error =
        parsed.error != MciError::None ? parsed.error : session.run(parsed.command, answer);
    if (reply) {
        reply->clear();
        // A failed command leaves the reply empty. With a length of 5, "recording" comes back as
        // "reco".
        if (replyLength > 0 && error == MciError::None) {
            *reply = answer.left(replyLength - 1);
        }
    }
    return mciErrorNumber(error);
}

} // namespace vocalert::runtime
