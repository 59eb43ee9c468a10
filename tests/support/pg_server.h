#pragma once
// The private PostgreSQL server that the fixture test pg.server.start starts for the suite
// (scripts/pg-server.sh): its folder and what a client needs to reach it.

#include <QByteArray>
#include <QString>

namespace vocalert::testing {

// The server's folder.
QString pgServerDir();
// The role vocalert over TCP, without its password ("host=127.0.0.1 port=N dbname=vocalert
// user=vocalert"); empty when the server has not been started.
QByteArray pgConninfo();
// The superuser over the server's Unix socket (no password).
QByteArray pgSuperuserConninfo();
// Points libpq at the server's password file (PGPASSFILE), where pgConninfo's password is.
void usePgPassFile();

} // namespace vocalert::testing
