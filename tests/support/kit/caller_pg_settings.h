#pragma once
// The private PostgreSQL servers of the suite and of the timing program are reached only
// through what scripts/pg-server.sh wrote (a conninfo and a password file). libpq also takes
// its settings from the environment (PGPASSWORD before the password file, PGSERVICE,
// PGHOST, PGOPTIONS, PGSSLMODE, ...): a caller's own would steer those connections
// elsewhere or make them fail, so they are dropped before any is made. Child processes
// started afterwards inherit the cleared environment.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vocalert::testing {

inline void dropCallerPgSettings() {
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("PG"))) {
            qunsetenv(name.toLocal8Bit().constData());
        }
    }
}

} // namespace vocalert::testing
