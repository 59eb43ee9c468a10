#pragma once
// The test station's sub-commands (see station_main.cpp). Each returns the station's exit
// code: 0 on success, 2 on failure, after printing what failed.

#include "core/error_state.h"

#include <QString>

#include <cstdint>

namespace vocalert::testing::station {

inline constexpr int Succeeded = 0;
inline constexpr int Failed = 2;

// Prints "failed <what>: <code> <driver code> <driver text>"; returns Failed.
int failed(const char* what, const core::CurrentError& error);

// Opens the file through the program's driver; false when it does not open.
bool openReminderFile();

int scanMinute(const QString& minuteText);
int checkMissed(const QString& minuteText);
int holdWriteLock(int ms);
int holdRead(int ms);
int holdExclusive(int ms);
int refuse(const QString& wordId, const QString& what);
int holdInsertForm();
int changeText(std::uint32_t wordId, const QString& text);
int rewrite(std::uint32_t wordId);
int writeForever(int rows);
int scanInput();
int writePairs(int intervalMs);
int watchChanges(int ms);

} // namespace vocalert::testing::station
