/*
 * Reads connection strings from the first lines of files in the server's folder, afresh at each
 * call; a file that cannot be opened gives an empty string.
 */
#include "tests/support/pg_server.h"

#include <QFile>

namespace vocalert::testing {

namespace {

QByteArray firstLineOf(const QString& name) {
    QFile file(pgServerDir() + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readLine().trimmed();
}

} // namespace

QString pgServerDir() {
    return QStringLiteral(VOCALERT_PG_SERVER_DIR);
}

QByteArray pgConninfo() {
    return firstLineOf(QStringLiteral("conninfo"));
}

QByteArray pgSuperuserConninfo() {
    return firstLineOf(QStringLiteral("socket-conninfo"));
}

void usePgPassFile() {
    // Changes the environment of the whole process, so it must come before the connection that
    // needs the password.
    qputenv("PGPASSFILE", QFile::encodeName(pgServerDir() + u"/pgpass"));
}

} // namespace vocalert::testing
