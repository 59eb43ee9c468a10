/*
 * Runs parsed commands on the devices and sounds that one session owns. run() sends each command
 * to its handler; recording elements are kept by alias, while each "play" adds an element without
 * a name to sounds_. A sound that ends is removed later from the event loop, and soundsFinished is
 * emitted when the last one has gone. All sessions are also entered in one program-wide list,
 * through which "close all" reaches the sounds of reminder scans. The list has no lock, so
 * sessions belong on one thread.
 */
#include "runtime/sound/mci_session.h"

#include "runtime/sound/play_element.h"
#include "runtime/sound/recording_element.h"
#include "runtime/sound/wave_file.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QMediaDevices>
#include <QPointer>

#include <algorithm>

namespace vocalert::runtime {

namespace {

// Pointers that are not owned: the constructor enters a session and the destructor takes it out.
std::vector<MciSession*>& liveSessions() {
    static std::vector<MciSession*> sessions;
    return sessions;
}

// Device numbers, as "open" answers them; unique in the program, never reused.
quint32 nextDeviceId() {
    static quint32 last = 0;
    return ++last;
}

// Folds case, so that "NewSound" and "newsound" are one device. Every access to elements_ has to
// go through this.
QString key(const QString& alias) {
    return alias.toCaseFolded();
}

// Resolved anew for each command, so a change of the current directory between "save" and "play"
// changes the file meant. An absolute name would pass through unchanged; the bare-name check in
// the parser comes before this.
QString inCurrentDirectory(const QString& name) {
    return QDir::current().filePath(name);
}

// Joins the lambdas into one visitor. A command type added to MciCommand without a lambda in run()
// does not compile.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

MciSession::MciSession(Kind kind) : kind_(kind) {
    liveSessions().push_back(this);
}

MciSession::~MciSession() {
    // Leaves the list first, so that a "close all" in another session cannot find this one half
    // destroyed.
    auto& sessions = liveSessions();
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
    // Elements first: their sinks and sources stop as they go.
    sounds_.clear();
    elements_.clear();
}

MciError MciSession::run(const MciCommand& command, QString& reply) {
    return std::visit(Overloaded{
                          [&](const MciOpen& c) { return open(c, reply); },
                          [&](const MciSet& c) { return set(c); },
                          [&](const MciRecord& c) { return record(c); },
                          [&](const MciStop& c) { return stop(c); },
                          [&](const MciSave& c) { return save(c); },
                          [&](const MciClose& c) { return close(c); },
                          [&](const MciCloseAll&) { return closeAll(); },
                          [&](const MciPlay& c) { return play(c); },
                          [&](const MciStatus& c) { return status(c, reply); },
                      },
                      command);
}

// Counts by isDone(), not by size: a sound that has ended stays in sounds_ until
// removeDoneSounds() runs.
int MciSession::playingCount() const {
    return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(),
                                          [](const auto& sound) { return !sound->isDone(); }));
}

bool MciSession::isOpen(const QString& alias) const {
    return element(alias) != nullptr;
}

RecordingElement* MciSession::element(const QString& alias) const {
    auto it = elements_.find(key(alias));
    return it == elements_.end() ? nullptr : it->second.get();
}

// Both checks come before any change, so a refused "open" leaves the reply untouched and uses up
// no device number.
MciError MciSession::open(const MciOpen& command, QString& reply) {
    if (isOpen(command.alias)) {
        return MciError::AliasInUse;
    }
    if (QMediaDevices::defaultAudioInput().isNull()) {
        return MciError::NoRecordingDevice;
    }
    elements_.emplace(key(command.alias), std::make_unique<RecordingElement>());
    reply = QString::number(nextDeviceId());
    return MciError::None;
}

MciError MciSession::set(const MciSet& command) {
    RecordingElement* target = element(command.alias);
    if (!target) {
        return MciError::NoSuchAlias;
    }
    // Starts from the present format, so that settings the command does not name stay, and hands
    // all three over in one call.
    WaveFormat format = target->format();
    format.bitsPerSample = command.bitsPerSample.value_or(format.bitsPerSample);
    format.channels = command.channels.value_or(format.channels);
    format.samplesPerSecond = command.samplesPerSecond.value_or(format.samplesPerSecond);
    return target->setFormat(format);
}

MciError MciSession::record(const MciRecord& command) {
    RecordingElement* target = element(command.alias);
    return target ? target->record(command.toMs) : MciError::NoSuchAlias;
}

MciError MciSession::stop(const MciStop& command) {
    RecordingElement* target = element(command.alias);
    return target ? target->stop() : MciError::NoSuchAlias;
}

MciError MciSession::save(const MciSave& command) {
    RecordingElement* target = element(command.alias);
    return target ? target->save(inCurrentDirectory(command.fileName)) : MciError::NoSuchAlias;
}

MciError MciSession::close(const MciClose& command) {
    // A recording still running is dropped with its element.
    return elements_.erase(key(command.alias)) > 0 ? MciError::None : MciError::NoSuchAlias;
}

// Ends this session's recordings and sounds, then the sounds of the reminder scans. Recordings of
// other sessions go on, and so do the sounds of sessions of another kind.
MciError MciSession::closeAll() {
    elements_.clear();
    stopSounds();
    // A copy of guarded pointers: a receiver of soundsFinished may end a session.
    std::vector<QPointer<MciSession>> scans;
    for (MciSession* session : liveSessions()) {
        if (session != this && session->kind() == Kind::ReminderScan) {
            scans.emplace_back(session);
        }
    }
    for (const auto& scan : scans) {
        if (scan) {
            scan->stopSounds();
        }
    }
    return MciError::None;
}

// Emits only if there was a sound to drop, and after the list is empty, so a receiver that asks
// playingCount() gets 0.
void MciSession::stopSounds() {
    if (sounds_.empty()) {
        return;
    }
    sounds_.clear();
    emit soundsFinished();
}

MciError MciSession::play(const MciPlay& command) {
    auto opened = WaveFileDevice::open(inCurrentDirectory(command.fileName));
    if (auto* error = std::get_if<MciError>(&opened)) {
        return *error;
    }
    auto sound =
        std::make_unique<PlayElement>(std::move(std::get<std::unique_ptr<WaveFileDevice>>(opened)));
    // Queued: an element reports its end from inside its sink's signals, where it must
    // not be deleted yet.
    connect(sound.get(), &PlayElement::done, this, &MciSession::removeDoneSounds,
            Qt::QueuedConnection);
    // On failure the element is destroyed on return without having entered sounds_, so it is never
    // counted as playing.
    if (const MciError error = sound->start(); error != MciError::None) {
        return error;
    }
    // The queued slot cannot run before this function returns, so even a sound that ends at once
    // is found in the list.
    sounds_.push_back(std::move(sound));
    return MciError::None;
}

void MciSession::removeDoneSounds() {
    const auto before = sounds_.size();
    std::erase_if(sounds_, [](const auto& sound) { return sound->isDone(); });
    // If two sounds end close together, the first call may remove both and the second finds
    // nothing to remove. The size comparison keeps that second call from emitting again.
    if (sounds_.size() != before && sounds_.empty()) {
        emit soundsFinished();
    }
}

void keepUntilSoundsEnd(std::unique_ptr<MciSession> session) {
    // With nothing playing, the session is destroyed on return, together with any device still
    // open in it.
    if (!session || session->playingCount() == 0) {
        return;
    }
    // From here the session deletes itself, through deleteLater because soundsFinished is emitted
    // from its own methods.
    MciSession* kept = session.release();
    QObject::connect(kept, &MciSession::soundsFinished, kept, &QObject::deleteLater);
    // Owned by the application meanwhile, so that a program ending with a sound still
    // playing deletes the session too.
    kept->setParent(QCoreApplication::instance());
}

// The reply is written only when the alias is open.
MciError MciSession::status(const MciStatus& command, QString& reply) {
    RecordingElement* target = element(command.alias);
    if (!target) {
        return MciError::NoSuchAlias;
    }
    switch (command.item) {
    case MciStatus::Item::Mode:
        reply = target->isRecording() ? QStringLiteral("recording") : QStringLiteral("stopped");
        break;
    case MciStatus::Item::Length:
        reply = QString::number(target->lengthMs());
        break;
    }
    return MciError::None;
}

} // namespace vocalert::runtime
