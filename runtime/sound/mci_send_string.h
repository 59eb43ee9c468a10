#pragma once
// The Media Control Interface's command-string entry: the program records and plays
// wave audio by sending command texts such as
//
//   open new type waveaudio alias newsound buffer 6
//   set newsound time format ms bitspersample 8 channels 1 samplespersec 11025
//   record newsound to  10000
//   stop newsound
//   save newsound REM00042.WAV
//   close newsound
//   play REM00042.WAV
//   close all
//
// and "status A mode|length" for diagnostics. Every command returns at once with 0 or
// an MCI error number (mci_error.h); recording and playing go on in the background on
// the Qt event loop. File names must be bare file names; they are resolved in the
// current directory. Audio goes through Qt Multimedia to the desktop's sound server.

#include "runtime/sound/mci_error.h"
#include "runtime/sound/mci_session.h"

#include <QString>
#include <QtGlobal>

namespace vocalert::runtime {

class Window;

// Runs `command` in the caller's `session`. The reply text goes to `reply`, cut to
// `replyLength` - 1 characters as a reply buffer of that many bytes would hold it; a
// null `reply` or a length below 1 receives nothing. `notify` is not used: no command
// asks for a notification.
quint32 mciSendString(MciSession& session, const QString& command, QString* reply, int replyLength,
                      Window* notify = nullptr);

} // namespace vocalert::runtime
