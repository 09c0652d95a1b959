/*
 * Checks how spawnGuarded handles a coroutine that fails after a suspension: network exceptions
 * are logged as one warning, and any other exception, even a thrown int, as one error. It also
 * checks that values captured by the lambda survive past the scope that spawned it.
 */
#include "app/core/utils/guarded_zone.h"
#include "app/core/exceptions/app_exception.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(GuardedZoneTest, NetworkErrorsAreWarningsAndEverythingElseIsAnError)
{
    struct Case {
        std::function<void()> thrower;
        LogLevel level;
        QString text;
    };
    const std::vector<Case> cases = {
        {[] { throw WebSocketClientException(QStringLiteral("socket closed")); }, LogLevel::warning, QStringLiteral("socket closed")},
        {[] { throw SocketException(QStringLiteral("connection reset")); }, LogLevel::warning, QStringLiteral("connection reset")},
        {[] { throw FormatException(QStringLiteral("bad json")); }, LogLevel::error, QStringLiteral("bad json")},
        {[] { throw std::runtime_error("plain bug"); }, LogLevel::error, QStringLiteral("plain bug")},
        {[] { throw 42; }, LogLevel::error, QStringLiteral("unknown exception")},
    };
    FakeTime time;
    for (const auto &c : cases) {
        // The log is cleared first so that the single entry checked below belongs to this case
        // alone.
        LogCapture::clear();
        spawnGuarded([&time, thrower = c.thrower]() -> QCoro::Task<void> {
            co_await time.sleep(10ms); // fail after a suspension, as real work does
            thrower();
        });
        // Advancing exactly the 10ms slept resumes the coroutine, so it throws and is logged
        // before the entries are read.
        time.advance(10ms);
        const auto entries = LogCapture::entries();
        ASSERT_EQ(entries.size(), 1) << c.text.toStdString();
        EXPECT_EQ(entries[0].level, c.level) << c.text.toStdString();
        EXPECT_TRUE(LogCapture::contains(c.text)) << LogCapture::dump().toStdString();
    }
}

TEST(GuardedZoneTest, LambdaCapturesOutliveTheCall)
{
    FakeTime time;
    QString seen;
    {
        QString local = QStringLiteral("kept alive");
        // local is copied into the lambda's captures, so seen is set from that copy after local's
        // scope has ended.
        spawnGuarded([&time, &seen, copy = local]() -> QCoro::Task<void> {
            co_await time.sleep(5ms);
            seen = copy;
        });
    }
    time.advance(5ms);
    EXPECT_EQ(seen, QStringLiteral("kept alive"));
}
