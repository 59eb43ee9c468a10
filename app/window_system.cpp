/*
 * Tries the candidate platforms in order by opening a real connection to the X or Wayland display
 * and closing it again, and stops at the first that can be used. Each failure adds a reason, and
 * the reasons become one line when no candidate is left. Nothing is kept between calls, so the
 * answer describes the moment of the call.
 */
#include "app/window_system.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cstring>

namespace vocalert::app {

namespace {

// The platforms Qt will try, in order, with their arguments ("xcb:-display=:1" and the
// like): those named in QT_QPA_PLATFORM, else the desktop's.
QList<QByteArray> platformsToTry() {
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (!named.isEmpty()) {
        return named.split(';');
    }
    // In a Wayland session xcb stays as second choice, so an X display that answers there is still
    // enough to start.
    if (qgetenv("XDG_SESSION_TYPE") == "wayland") {
        return {"wayland", "xcb"};
    }
    return {"xcb"};
}

bool xServerAnswers(const QByteArray& display) {
    // xcb_connect gives back a connection object even when it fails, so the error has to be asked
    // for, and the object must be disconnected in both cases.
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool waylandAnswers() {
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        // The Wayland client library falls back to this same name when WAYLAND_DISPLAY is unset.
        name = "wayland-0";
    }
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    if (folder.isEmpty() && !name.startsWith('/')) {
        return false; // where the compositor's socket would be is not known
    }
    // An absolute name is the socket's full path; a plain one such as wayland-0 lies in the
    // runtime folder.
    const QByteArray path = name.startsWith('/') ? name : folder + '/' + name;
    sockaddr_un address{};
    // The comparison refuses a path that just fills sun_path, which keeps one byte for the closing
    // zero; that zero comes from the cleared structure, as memcpy copies the path alone.
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

} // namespace

QString windowSystemProblem() {
    QStringList tried;
    for (const QByteArray& entry : platformsToTry()) {
        const QByteArray name = entry.split(':').value(0).trimmed();
        if (name == "xcb") {
            // A display named among the platform's arguments comes before DISPLAY.
            QByteArray display = qgetenv("DISPLAY");
            for (const QByteArray& argument : entry.split(':').mid(1)) {
                if (argument.startsWith("-display=")) {
                    display = argument.mid(int(std::strlen("-display=")));
                }
            }
            if (display.isEmpty()) {
                tried << QStringLiteral("no X display is named (DISPLAY is not set)");
            } else if (xServerAnswers(display)) {
                return {};
            } else {
                tried << QStringLiteral("the X display %1 does not answer")
                             .arg(QString::fromLocal8Bit(display));
            }
        } else if (name.startsWith("wayland")) {
            if (waylandAnswers()) {
                return {};
            }
            tried << QStringLiteral("no Wayland display answers");
        } else {
            return {}; // a platform that needs no window system of ours (offscreen, say)
        }
    }
    // In a Wayland session where neither answers and DISPLAY is :0, the list part reads "no
    // Wayland display answers; the X display :0 does not answer".
    return QStringLiteral("vocalert: cannot open a window system: %1")
        .arg(tried.join(QStringLiteral("; ")));
}

} // namespace vocalert::app
