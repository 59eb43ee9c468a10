#pragma once
// The results of an MCI command string: 0 for success, otherwise one of these numbers.
// They lie in the range the Media Control Interface has always used for its errors
// (from 256 up), so a user who sees "Error #275" can look the number up in the table
// below or with mciErrorText().

#include <QString>
#include <QtGlobal>

namespace vocalert::runtime {

enum class MciError : quint32 {
    None = 0,
    UnrecognizedKeyword = 259, // a word the command does not take
    UnknownCommand = 261,      // the first word is no command
    DeviceFailed = 262,        // the sound server refused the stream or went away
    NoSuchAlias = 263,         // no device of this caller is open under the alias
    UnsupportedDevice = 266,   // only "new" elements of type waveaudio can be opened
    EmptyCommand = 267,        // nothing to do
    BadNumber = 270,           // a number was expected
    MissingParameter = 273,    // a keyword or name is missing
    FileNotFound = 275,        // the wave file does not exist
    DeviceBusy = 276,          // the device is recording; stop it first
    UnsupportedSetting = 282,  // a value the device does not support
    CannotSave = 286,          // the wave file could not be written
    AliasInUse = 289,          // this caller already has a device open under the alias
    InvalidFile = 296,         // the file is not a sound file that can be read
    InvalidFileName = 304,     // not a bare file name of the current directory
    NoPlaybackDevice = 326,    // no sound output is available
    NoRecordingDevice = 328,   // no sound input is available
};

constexpr quint32 mciErrorNumber(MciError error) {
    return static_cast<quint32>(error);
}

// A sentence describing an MCI result number; empty for 0.
QString mciErrorText(quint32 number);

} // namespace vocalert::runtime
