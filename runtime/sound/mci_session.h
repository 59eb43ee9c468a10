#pragma once
// The MCI devices of one caller: a form, or a browse window's due-reminder scan. Each
// session has its own aliases and its own play elements, so two forms can both open
// "newsound" and record at once. "close all" closes the devices of the session that
// sends it and also stops the sounds of every reminder scan, but it never touches
// another form's devices. A session closes all its devices when it is destroyed.
//
// All of it lives on the GUI thread: commands return at once, and recording and
// playing go on in the background on the event loop.

#include "runtime/sound/mci_command.h"
#include "runtime/sound/mci_error.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace vocalert::runtime {

class PlayElement;
class RecordingElement;

class MciSession : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Form,         // a form recording and playing back its reminder's message
        ReminderScan, // a browse window playing due reminders
    };

    explicit MciSession(Kind kind = Kind::Form);
    ~MciSession() override;
    MciSession(const MciSession&) = delete;
    MciSession& operator=(const MciSession&) = delete;

    Kind kind() const { return kind_; }

    // Carries out one parsed command; `reply` gets its answer text.
    MciError run(const MciCommand& command, QString& reply);

    // Sounds of this session that are still playing.
    int playingCount() const;
    bool isOpen(const QString& alias) const;

    // Stops every sound this session plays (the recording devices stay open).
    void stopSounds();

signals:
    // The last of this session's sounds has ended (or was stopped).
    void soundsFinished();

private:
    MciError open(const MciOpen& command, QString& reply);
    MciError set(const MciSet& command);
    MciError record(const MciRecord& command);
    MciError stop(const MciStop& command);
    MciError save(const MciSave& command);
    MciError close(const MciClose& command);
    MciError closeAll();
    MciError play(const MciPlay& command);
    MciError status(const MciStatus& command, QString& reply);

    RecordingElement* element(const QString& alias) const;
    void removeDoneSounds();

    Kind kind_;
    // Keyed by the alias in case-folded form: aliases are matched without regard to case.
    std::map<QString, std::unique_ptr<RecordingElement>> elements_;
    std::vector<std::unique_ptr<PlayElement>> sounds_;
};

// Takes over a session whose owner goes (a browse window closing) and keeps it until its
// sounds have ended, so that a reminder still playing is heard to its end; "close all"
// from a form stops those sounds as it stops every reminder scan's, and the session goes
// with them. A session that plays nothing is deleted at once.
void keepUntilSoundsEnd(std::unique_ptr<MciSession> session);

} // namespace vocalert::runtime
