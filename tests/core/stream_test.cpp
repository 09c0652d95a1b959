/*
 * Checks the event streams: queued delivery on the next event-loop turn, error routing, and the
 * replay of a current value. FakeTime::flush drains the queued deliveries, so every check before a
 * flush sees nothing delivered yet.
 */
#include "app/core/utils/stream.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

TEST(StreamTest, DeliversOnTheNextTurnInOrderToCurrentListenersOnly)
{
    Stream<int> stream;
    QList<int> first, second;
    auto a = stream.listen([&](const int &v) { first << v; });
    stream.add(1);
    auto b = stream.listen([&](const int &v) { second << v; });
    stream.add(2);
    EXPECT_TRUE(first.isEmpty()) << "nothing is delivered synchronously";
    FakeTime::flush();
    EXPECT_EQ(first, (QList<int>{1, 2}));
    EXPECT_EQ(second, (QList<int>{2})) << "a listener does not see events added before it subscribed";

    stream.add(3);
    // Cancelled after 3 was queued but before the flush, so delivery is filtered by who is
    // subscribed at delivery time.
    b.cancel();
    FakeTime::flush();
    EXPECT_EQ(first, (QList<int>{1, 2, 3}));
    EXPECT_EQ(second, (QList<int>{2})) << "a cancelled listener is skipped even for queued events";
}

TEST(StreamTest, ErrorsAndThrowingListenersDoNotBreakDelivery)
{
    Stream<QString> stream;
    QStringList seen;
    QString error;
    // This listener throws on every event. The exception is logged as a dispatcher error, and the
    // second listener still receives both the value and the error.
    auto throwing = stream.listen([](const QString &) { throw std::runtime_error("listener bug"); });
    auto ok = stream.listen([&](const QString &v) { seen << v; }, [&](const StreamError &e) { error = e.message; });
    stream.add(QStringLiteral("x"));
    stream.addError({QStringLiteral("broken"), {}});
    FakeTime::flush();
    EXPECT_EQ(seen, QStringList{QStringLiteral("x")});
    EXPECT_EQ(error, QStringLiteral("broken"));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Platform Dispatcher Error: listener bug")));
}

TEST(StreamTest, ValueStreamReplaysTheCurrentValue)
{
    // The initial 7 reaches a new listener on the next turn, ahead of any later value.
    ValueStream<int> stream(7);
    QList<int> seen;
    auto sub = stream.listen([&](const int &v) { seen << v; });
    FakeTime::flush();
    stream.add(8);
    FakeTime::flush();
    EXPECT_EQ(seen, (QList<int>{7, 8}));
    EXPECT_EQ(stream.value(), 8);
}
