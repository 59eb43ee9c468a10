#pragma once
// A connection string as it may be shown to anyone: every password in it masked. Each place
// that shows, logs or prints a connection string (a box, a status text, an error output)
// shows it through maskPassword, so that a password written into a setting by mistake
// never reaches a screen or a log.
//
// Both of libpq's forms are read as libpq reads them:
//   host=a password='it\'s me' user=b          -> host=a password=***** user=b
//   postgresql://anna:hunter2@host/db?password=x -> postgresql://anna:*****@host/db?password=*****
// and a dbname that is itself a connection string is masked inside. A string that libpq
// would refuse (an unclosed quote, a missing "=") is masked as far as a password may reach.

#include <QString>

namespace vocalert::pq {

// What stands for a password's value.
inline const QString PasswordMask = QStringLiteral("*****");

QString maskPassword(const QString& conninfo);

// Whether the string names a non-empty password anywhere maskPassword finds one.
bool holdsPassword(const QString& conninfo);

} // namespace vocalert::pq
