#include "stations/server_setting.h"

#include "pq/password_mask.h"

#include <libpq-fe.h>

#include <cstring>

namespace vocalert::stations {

ServerSetting readServerSetting(const QString& text) {
    // A password is looked for first: libpq's text about a string it cannot read may quote
    // a piece of it.
    if (pq::holdsPassword(text)) {
        return {{},
                QStringLiteral("VOXNOTE.INI [Stations] Server holds a password; keep it in the "
                               "password file (~/.pgpass) instead")};
    }
    const QByteArray conninfo = text.trimmed().toUtf8();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.constData(), &error);
    if (options == nullptr) {
        ServerSetting refused{{},
                              error != nullptr ? QString::fromUtf8(error).trimmed()
                                               : QStringLiteral("out of memory")};
        PQfreemem(error);
        return refused;
    }
    bool connectTimeout = false;
    bool userTimeout = false;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        const bool given = o->val != nullptr && *o->val != '\0';
        connectTimeout =
            connectTimeout || (given && std::strcmp(o->keyword, "connect_timeout") == 0);
        userTimeout = userTimeout || (given && std::strcmp(o->keyword, "tcp_user_timeout") == 0);
    }
    PQconninfoFree(options);
    // Every call waits for the server on the one thread the windows run on: a server that
    // has gone from the network must fail a call within seconds, not hang the program.
    const bool uri = conninfo.startsWith("postgresql://") || conninfo.startsWith("postgres://");
    QByteArray bounded = conninfo;
    const auto add = [&](const char* option) {
        if (uri) {
            bounded += bounded.contains('?') ? '&' : '?';
        } else {
            bounded += ' ';
        }
        bounded += option;
    };
    if (!connectTimeout) {
        add("connect_timeout=5");
    }
    if (!userTimeout) {
        add("tcp_user_timeout=10000");
    }
    return {bounded, {}};
}

} // namespace vocalert::stations
