#include "pq/password_mask.h"

#include <QByteArray>
#include <QList>

#include <libpq-fe.h>

#include <cstring>

namespace vocalert::pq {

namespace {

// A stretch of the original string and what stands in its place.
struct Replacement {
    qsizetype begin;
    qsizetype end;
    QString text;
};

QString applied(const QString& original, const QList<Replacement>& replacements) {
    QString out;
    qsizetype at = 0;
    for (const Replacement& r : replacements) {
        out += QStringView(original).mid(at, r.begin - at);
        out += r.text;
        at = r.end;
    }
    out += QStringView(original).mid(at);
    return out;
}

// libpq's white space (isspace in the C locale).
bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

bool isUri(const QString& s) {
    return s.startsWith(QLatin1String("postgresql://")) ||
           s.startsWith(QLatin1String("postgres://"));
}

bool isPasswordKeyword(QStringView keyword) {
    return keyword.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

// A value quoted for the key=value form.
QString quoted(QString value) {
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString maskKeywordValue(const QString& s) {
    QList<Replacement> replacements;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (isSpace(s.at(i))) {
            ++i;
            continue;
        }
        const qsizetype keywordBegin = i;
        while (i < n && s.at(i) != QLatin1Char('=') && !isSpace(s.at(i))) {
            ++i;
        }
        const QStringView keyword = QStringView(s).mid(keywordBegin, i - keywordBegin);
        qsizetype j = i;
        while (j < n && isSpace(s.at(j))) {
            ++j;
        }
        const bool password = isPasswordKeyword(keyword);
        if (j < n && s.at(j) == QLatin1Char('=')) {
            i = j + 1;
        } else if (password) {
            // libpq refuses "password hunter2"; what follows is masked all the same.
            i = j;
        } else {
            i = j;
            continue;
        }
        while (i < n && isSpace(s.at(i))) {
            ++i;
        }
        // The value, as libpq reads it: to the next white space, or quoted with '...';
        // a backslash takes the character after it as it is. An unclosed quote runs to
        // the end.
        const qsizetype valueBegin = i;
        QString value;
        if (i < n && s.at(i) == QLatin1Char('\'')) {
            ++i;
            while (i < n && s.at(i) != QLatin1Char('\'')) {
                if (s.at(i) == QLatin1Char('\\')) {
                    ++i;
                }
                if (i < n) {
                    value += s.at(i++);
                }
            }
            i = i < n ? i + 1 : n;
        } else {
            while (i < n && !isSpace(s.at(i))) {
                if (s.at(i) == QLatin1Char('\\')) {
                    ++i;
                }
                if (i < n) {
                    value += s.at(i++);
                }
            }
        }
        if (password && !value.isEmpty()) {
            replacements.append({valueBegin, i, PasswordMask});
        } else if (keyword == QLatin1String("dbname") &&
                   (isUri(value) || value.contains(QLatin1Char('=')))) {
            // libpq reads such a dbname as a connection string of its own.
            const QString inner = maskPassword(value);
            if (inner != value) {
                replacements.append({valueBegin, i, quoted(inner)});
            }
        }
    }
    return applied(s, replacements);
}

QString maskUri(const QString& s) {
    QList<Replacement> replacements;
    const qsizetype start = s.indexOf(QLatin1String("://")) + 3;
    qsizetype query = s.indexOf(QLatin1Char('?'), start);
    if (query < 0) {
        query = s.size();
    }
    // user:password@: the last @ before the parameters, so that a password holding an @
    // or a / of its own is masked whole.
    const qsizetype at = s.lastIndexOf(QLatin1Char('@'), query - 1);
    if (at >= start) {
        const qsizetype colon = s.indexOf(QLatin1Char(':'), start);
        if (colon >= 0 && colon + 1 < at) {
            replacements.append({colon + 1, at, PasswordMask});
        }
    }
    qsizetype param = query + 1;
    while (param <= s.size() && query < s.size()) {
        qsizetype end = s.indexOf(QLatin1Char('&'), param);
        if (end < 0) {
            end = s.size();
        }
        const qsizetype equals = s.indexOf(QLatin1Char('='), param);
        if (equals >= 0 && equals < end) {
            const QString keyword = QString::fromUtf8(QByteArray::fromPercentEncoding(
                QStringView(s).mid(param, equals - param).toUtf8()));
            if (isPasswordKeyword(keyword) && equals + 1 < end) {
                replacements.append({equals + 1, end, PasswordMask});
            }
        }
        param = end + 1;
    }
    return applied(s, replacements);
}

} // namespace

QString maskPassword(const QString& conninfo) {
    qsizetype lead = 0;
    while (lead < conninfo.size() && isSpace(conninfo.at(lead))) {
        ++lead;
    }
    if (isUri(conninfo.mid(lead))) {
        return conninfo.left(lead) + maskUri(conninfo.mid(lead));
    }
    return maskKeywordValue(conninfo);
}

bool holdsPassword(const QString& conninfo) {
    // What the mask hides (also inside a dbname that is a connection string, which libpq
    // reads only when it connects), or libpq's own reading where it finds one.
    if (maskPassword(conninfo) != conninfo) {
        return true;
    }
    const QByteArray utf8 = conninfo.trimmed().toUtf8();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(utf8.constData(), &error);
    PQfreemem(error);
    if (options == nullptr) {
        return false;
    }
    bool password = false;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        if (std::strcmp(o->keyword, "password") == 0 && o->val != nullptr && *o->val != '\0') {
            password = true;
        }
    }
    PQconninfoFree(options);
    return password;
}

} // namespace vocalert::pq
