#pragma once
// The test station's sub-commands (see station_main.cpp). Each returns the station's exit
// code: 0 on success, 2 on failure, after printing what failed.

#include <QString>

namespace vocalert::testing::station {

inline constexpr int Succeeded = 0;
inline constexpr int Failed = 2;

// Opens the file through the program's driver; false when it does not open.
bool openReminderFile();

int scanMinute(const QString& minuteText);
int holdWriteLock(int ms);
int holdRead(int ms);
int refuse(const QString& wordId, const QString& what);
int holdInsertForm();

} // namespace vocalert::testing::station
