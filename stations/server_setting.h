#pragma once
// The server setting of VOXNOTE.INI ([Stations] Server): a libpq connection string, such as
// "host=office-server port=5432 dbname=vocalert user=anna". The password is never taken
// from it: libpq reads it from the user's password file (~/.pgpass, or PGPASSFILE).

#include <QByteArray>
#include <QString>

namespace vocalert::stations {

inline const QString StationsSection = QStringLiteral("Stations");
inline const QString ServerKey = QStringLiteral("Server");

struct ServerSetting {
    QByteArray conninfo; // what the store connects with; empty when refused
    QString problem;     // why it is refused: libpq's text, or a password in the setting
};

// Checks a setting's text: one that libpq cannot read, or that holds a password, is
// refused. A setting that does not say how long to wait for the server gets 5 seconds to
// connect and 10 for an unanswered call.
ServerSetting readServerSetting(const QString& text);

} // namespace vocalert::stations
