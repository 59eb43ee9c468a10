#include "stations/server_setting.h"

#include <libpq-fe.h>

#include <cstring>

namespace vocalert::stations {

ServerSetting readServerSetting(const QString& text) {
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
    bool password = false;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        if (std::strcmp(o->keyword, "password") == 0 && o->val != nullptr && *o->val != '\0') {
            password = true;
        }
    }
    PQconninfoFree(options);
    if (password) {
        return {{},
                QStringLiteral("VOXNOTE.INI [Stations] Server holds a password; keep it in the "
                               "password file (~/.pgpass) instead")};
    }
    return {conninfo, {}};
}

} // namespace vocalert::stations
