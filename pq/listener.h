#pragma once
// Notifications on a Connection: LISTEN on channels, and a signal for each NOTIFY that
// reaches them (from pg_notify or NOTIFY in any session of the database), delivered through
// the Qt event loop: the connection's socket is watched, so nothing polls.
//
// After the connection is reopened the channels are listened to again. Notifications sent
// while it was down are lost; opened() of the connection is the cue to read afresh what
// they would have announced.
//
// The listener follows one connection and must not outlive it unwatched: it stops on its
// own when the connection closes or is destroyed.

#include "pq/result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QSocketNotifier;

namespace vocalert::pq {

class Connection;

class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(Connection& connection, QObject* parent = nullptr);
    ~Listener() override;

    // LISTEN on `channel` (any text; it is quoted as an identifier) now and after every
    // reconnect; the result of the LISTEN.
    Result listen(const QByteArray& channel);
    Result unlisten(const QByteArray& channel);
    QList<QByteArray> channels() const { return channels_; }

signals:
    // `senderPid`: the server process of the session that sent it.
    void notified(const QByteArray& channel, const QByteArray& payload, int senderPid);
    // Reading the socket found the connection gone; the connection needs a reconnect.
    void connectionLost();

private:
    Result execListen(const char* command, const QByteArray& channel);
    void watch();
    void unwatch();
    void rearm();
    // Reads what the socket holds, then hands on every notification that libpq has.
    void readSocket();
    // After a statement on the connection: stops watching a socket that has gone, else
    // hands on soon what the statement's call read.
    void afterCall();
    void deliver();

    QPointer<Connection> connection_;
    QList<QByteArray> channels_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool deliveryQueued_ = false;
};

} // namespace vocalert::pq
