#include "pq/listener.h"

#include "pq/connection.h"

#include <QSocketNotifier>

namespace vocalert::pq {

Listener::Listener(Connection& connection, QObject* parent)
    : QObject(parent), connection_(&connection) {
    connect(&connection, &Connection::opened, this, &Listener::rearm);
    connect(&connection, &Connection::closing, this, &Listener::unwatch);
    connect(&connection, &Connection::callEnded, this, &Listener::afterCall);
    if (connection.isOk()) {
        watch();
    }
}

Listener::~Listener() = default;

Result Listener::listen(const QByteArray& channel) {
    Result result = execListen("LISTEN ", channel);
    if (result.isOk() && !channels_.contains(channel)) {
        channels_.append(channel);
    }
    return result;
}

Result Listener::unlisten(const QByteArray& channel) {
    channels_.removeAll(channel);
    return execListen("UNLISTEN ", channel);
}

Result Listener::execListen(const char* command, const QByteArray& channel) {
    if (connection_ == nullptr) {
        return Result(QStringLiteral("not connected"));
    }
    const std::optional<QByteArray> name = connection_->escapeIdentifier(channel);
    if (!name) {
        return Result(connection_->errorMessage());
    }
    Result result = connection_->exec(command + *name);
    if (!notifier_ && connection_->isOk()) {
        watch();
    }
    return result;
}

void Listener::watch() {
    unwatch();
    const int socket = PQsocket(connection_->native());
    if (socket < 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &Listener::readSocket);
}

void Listener::unwatch() {
    notifier_.reset();
}

void Listener::rearm() {
    watch();
    for (const QByteArray& channel : std::as_const(channels_)) {
        Result again = execListen("LISTEN ", channel);
        if (!again.isOk()) {
            break; // the connection is gone again; the next reconnect comes back here
        }
    }
}

void Listener::readSocket() {
    if (connection_ == nullptr) {
        unwatch();
        return;
    }
    // A socket at its end stays readable: without unwatching, the loop would spin on it.
    if (PQconsumeInput(connection_->native()) == 0 || !connection_->isOk()) {
        unwatch();
        emit connectionLost();
        return;
    }
    deliver();
}

void Listener::afterCall() {
    if (!connection_->isOk()) {
        // libpq has closed the socket already; its number may be reused at any time.
        if (notifier_) {
            unwatch();
            QMetaObject::invokeMethod(this, &Listener::connectionLost, Qt::QueuedConnection);
        }
        return;
    }
    // A notification read along with a statement's result is handed on after the caller
    // of that statement is done, never from inside its call.
    if (!deliveryQueued_) {
        deliveryQueued_ = true;
        QMetaObject::invokeMethod(this, &Listener::deliver, Qt::QueuedConnection);
    }
}

void Listener::deliver() {
    deliveryQueued_ = false;
    if (connection_ == nullptr || !connection_->isOk()) {
        return;
    }
    while (PGnotify* notify = PQnotifies(connection_->native())) {
        const QByteArray channel(notify->relname);
        const QByteArray payload(notify->extra);
        const int pid = notify->be_pid;
        PQfreemem(notify);
        emit notified(channel, payload, pid);
    }
}

} // namespace vocalert::pq
