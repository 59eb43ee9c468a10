/*
 * Maps a result number to an English sentence for the user. It is a plain lookup without state,
 * and it takes the raw number that a command returned, not the enum, so a number without an
 * enumerator gets an answer too.
 */
#include "runtime/sound/mci_error.h"

namespace vocalert::runtime {

QString mciErrorText(quint32 number) {
    // MciError has a fixed underlying type, so the cast is defined for every quint32; a value
    // without an enumerator simply matches no case.
    switch (static_cast<MciError>(number)) {
    case MciError::None:
        return {};
    case MciError::UnrecognizedKeyword:
        return QStringLiteral("The command holds a word it does not take.");
    case MciError::UnknownCommand:
        return QStringLiteral("Unknown command.");
    case MciError::DeviceFailed:
        return QStringLiteral("The sound device failed or the sound server went away.");
    case MciError::NoSuchAlias:
        return QStringLiteral("No device is open under that name.");
    case MciError::UnsupportedDevice:
        return QStringLiteral("Only a new waveaudio element can be opened.");
    case MciError::EmptyCommand:
        return QStringLiteral("The command is empty.");
    case MciError::BadNumber:
        return QStringLiteral("A whole number was expected.");
    case MciError::MissingParameter:
        return QStringLiteral("A required part of the command is missing.");
    case MciError::FileNotFound:
        return QStringLiteral("The wave file was not found.");
    case MciError::DeviceBusy:
        return QStringLiteral("The device is recording; stop it first.");
    case MciError::UnsupportedSetting:
        return QStringLiteral("The device does not support that value.");
    case MciError::CannotSave:
        return QStringLiteral("The wave file could not be written.");
    case MciError::AliasInUse:
        return QStringLiteral("A device is already open under that name.");
    case MciError::InvalidFile:
        return QStringLiteral("The file cannot be read as sound.");
    case MciError::InvalidFileName:
        return QStringLiteral("The name is not a file name of the current folder.");
    case MciError::NoPlaybackDevice:
        return QStringLiteral("No sound output device is available.");
    case MciError::NoRecordingDevice:
        return QStringLiteral("No sound input device is available.");
    }
    // Reached by numbers without a case, as there is no default label: 300 gives "Unknown MCI
    // error 300." A new enumerator needs its own case above, or it ends up here too.
    return QStringLiteral("Unknown MCI error %1.").arg(number);
}

} // namespace vocalert::runtime
