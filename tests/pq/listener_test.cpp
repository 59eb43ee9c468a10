// Notifications reach a listener through the event loop: from another session, from its
// own session's statements, and again after its connection was lost and reopened.
#include "tests/pq/pq_fixture.h"

#include "pq/listener.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <gtest/gtest.h>

#include <ostream>

namespace vocalert::testing {
namespace {

struct Heard {
    QByteArray channel;
    QByteArray payload;
    int senderPid;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
    *os << '{' << h.channel.toStdString() << ", " << h.payload.toStdString() << ", " << h.senderPid
        << '}';
}

// Notes every notification and loss that a listener reports.
class Ear {
public:
    explicit Ear(pq::Listener& listener) {
        QObject::connect(&listener, &pq::Listener::notified, &context_,
                         [this](const QByteArray& channel, const QByteArray& payload, int pid) {
                             heard.append({channel, payload, pid});
                         });
        QObject::connect(&listener, &pq::Listener::connectionLost, &context_, [this] { ++losses; });
    }
    QList<Heard> heard;
    int losses = 0;

private:
    QObject context_;
};

pq::Result notify(pq::Connection& sender, const QByteArray& channel, const QByteArray& payload) {
    return sender.exec("SELECT pg_notify($1, $2)", pq::Params().text(channel).text(payload));
}

class PqNotifications : public PqTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PqTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(openAsVocalert(sender));
        ASSERT_NO_FATAL_FAILURE(openAsVocalert(receiver));
    }
    // Capitals and a blank: the channel is quoted as an identifier, not folded or split.
    const QByteArray channel = uniqueName("Reminders changed ");
    pq::Connection sender;
    pq::Connection receiver;
};

TEST_F(PqNotifications, AnotherSessionsNotificationArrivesThroughTheEventLoop) {
    pq::Listener listener(receiver);
    Ear ear(listener);
    const pq::Result listening = listener.listen(channel);
    ASSERT_TRUE(listening.isCommandOk()) << listening.message().toStdString();

    ASSERT_TRUE(notify(sender, channel.toLower(), "not ours").isOk());
    const QByteArray payload = "id=17 it's \"new\"";
    ASSERT_TRUE(notify(sender, channel, payload).isOk());
    ASSERT_TRUE(spinUntil([&] { return !ear.heard.isEmpty(); }));
    // PqNotifications keep their order: had the other channel's come through, it came first.
    EXPECT_EQ(ear.heard, (QList<Heard>{{channel, payload, sender.backendPid()}}));
    EXPECT_EQ(ear.losses, 0);
}

TEST_F(PqNotifications, ANotificationReadWithAResultIsHandedOnAfterTheCall) {
    pq::Listener listener(receiver);
    Ear ear(listener);
    ASSERT_TRUE(listener.listen(channel).isOk());
    // The session's own notification arrives with the result of the statement that sent it,
    // so no socket activity announces it later.
    ASSERT_TRUE(notify(receiver, channel, "own").isOk());
    EXPECT_TRUE(ear.heard.isEmpty()); // not from inside the call
    ASSERT_TRUE(spinUntil([&] { return !ear.heard.isEmpty(); }));
    EXPECT_EQ(ear.heard, (QList<Heard>{{channel, "own", receiver.backendPid()}}));
}

TEST_F(PqNotifications, AListenerListensAgainAfterAReconnect) {
    pq::Listener listener(receiver);
    Ear ear(listener);
    ASSERT_TRUE(listener.listen(channel).isOk());

    ASSERT_NO_FATAL_FAILURE(terminateSession(receiver.backendPid()));
    ASSERT_TRUE(spinUntil([&] { return ear.losses > 0; }));
    EXPECT_EQ(ear.losses, 1);
    EXPECT_FALSE(receiver.isOk());

    const pq::ConnectStatus again = receiver.reconnect();
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(listener.channels(), QList<QByteArray>{channel});
    ASSERT_TRUE(notify(sender, channel, "after").isOk());
    ASSERT_TRUE(spinUntil([&] { return !ear.heard.isEmpty(); }));
    EXPECT_EQ(ear.heard, (QList<Heard>{{channel, "after", sender.backendPid()}}));
}

} // namespace
} // namespace vocalert::testing
