#pragma once
// The recordings (wave files) of the reminders, shared by every station of the store. The
// reminder file's stations share its folder, and so its wave files; a store on a server
// keeps each recording beside its reminder, and every station plays its own copy in its
// working folder, fetched when the server's is newer.
//
// A copy's modification time is the time the store kept the recording, so that the stations'
// clocks never decide which copy is newer.

#include "store/reminder_backend.h"
#include "store/status.h"

#include <QString>

namespace vocalert::store {

// Hands the wave file `waveFile` of the working folder to `store` after it was recorded
// and saved. Fails with 37, 90, or the runtime's file errors when it cannot be read.
Status shareRecording(ReminderBackend& store, const QString& waveFile);

// Brings the working folder's copy of `waveFile` up to date before it is played. Fails as
// shareRecording; a copy that stays as it was can still be played.
Status refreshRecording(ReminderBackend& store, const QString& waveFile);

// `store` keeps the recording of a deleted reminder no more, so that no later reminder
// of the same name fetches it. Fails with 37 or 90.
Status forgetRecording(ReminderBackend& store, const QString& waveFile);

// Whether `waveFile` is a name a recording may have: a plain file name in the working
// folder, no folder in it (a name comes from other stations and becomes a path here).
bool isRecordingName(const QString& waveFile);

} // namespace vocalert::store
