#pragma once
// MCI command strings, parsed. Words are separated by blanks and compared without
// regard to case, as MCI does. A command is checked completely here, file names
// included, before any device is touched; what can only be known at run time (is the
// alias open, does the file exist, is there a sound device) is checked when it runs.

#include "runtime/sound/mci_error.h"
#include "runtime/sound/wave_format.h"

#include <QString>

#include <optional>
#include <variant>

namespace vocalert::runtime {

// "open new type waveaudio alias A [buffer N]": a waveaudio element without a file, to
// record into.
struct MciOpen {
    QString alias;
    quint32 bufferSeconds = 4;
};

// "set A [time format ms] [bitspersample N] [channels N] [samplespersec N]". Only
// milliseconds are offered as time format; what is not named keeps its value.
struct MciSet {
    QString alias;
    std::optional<int> bitsPerSample;
    std::optional<int> channels;
    std::optional<int> samplesPerSecond;
};

// "record A [to N]": records from the end of what A holds, up to position N (ms).
struct MciRecord {
    QString alias;
    std::optional<quint32> toMs;
};

struct MciStop {
    QString alias;
};

// "save A FILE": FILE is the rest of the command.
struct MciSave {
    QString alias;
    QString fileName;
};

struct MciClose {
    QString alias;
};

struct MciCloseAll {};

// "play FILE": FILE is the rest of the command; the file gets an element of its own.
struct MciPlay {
    QString fileName;
};

// "status A mode" ("recording" or "stopped") or "status A length" (milliseconds held).
struct MciStatus {
    enum class Item { Mode, Length };
    QString alias;
    Item item = Item::Mode;
};

using MciCommand = std::variant<MciOpen, MciSet, MciRecord, MciStop, MciSave, MciClose, MciCloseAll,
                                MciPlay, MciStatus>;

struct ParsedMciCommand {
    MciError error = MciError::None; // when not None, `command` means nothing
    MciCommand command;
};

ParsedMciCommand parseMciCommand(const QString& text);

} // namespace vocalert::runtime
