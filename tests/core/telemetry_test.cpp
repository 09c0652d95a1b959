/*
 * Checks the telemetry pieces. These are the logger's crash-reporting gate and filter, the
 * monitoring service's log lines, the no-op analytics and notification facades, and framework and
 * dispatcher error handling. Each test reads LogCapture to see what reached the log. The fixture
 * resets the process-wide crash-reporting state and installs a collecting reporter around each
 * test, so the order the tests run in does not matter.
 */
#include "app/core/providers/notification_service_provider.h"
#include "app/core/services/analytics_service.h"
#include "app/core/services/crashlytics_service.h"
#include "app/core/services/monitoring_service.h"
#include "app/core/services/notification_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace {

class CrashReportingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The enable flag is process-wide, so it is reset before any check that depends on it
        // starting off.
        AppLogger::resetCrashReportingForTests(); // a test of the whole start-up may have set it
        AppLogger::setCrashReporter([this](const LogEntry &e) { reported << e.message; });
    }
    void TearDown() override
    {
        // Dropped before the reset, so the lambda capturing this fixture is not kept once the
        // fixture is destroyed.
        AppLogger::setCrashReporter(nullptr);
        AppLogger::resetCrashReportingForTests();
    }
    QStringList reported;
};

TEST_F(CrashReportingTest, OnlyErrorsAfterTheFlagAndNeverIdentityNoise)
{
    AppLogger::e(QStringLiteral("before the flag"));
    EXPECT_TRUE(reported.isEmpty()) << "before the start-up service sets the flag, errors go to the log only";

    AppLogger::setCrashReportingEnabled(true);
    // Once on, the flag stays on: the false call is ignored.
    AppLogger::setCrashReportingEnabled(false); // never cleared
    AppLogger::w(QStringLiteral("a warning"));
    AppLogger::i(QStringLiteral("info"));
    // Warnings and info are never reported. Of the three errors, this token message and the
    // auth-tag error are filtered out, leaving only "real failure". The log still holds four
    // errors: these three plus "before the flag".
    AppLogger::e(QStringLiteral("Request failed: Missing Bearer Token"));
    AppLogger::e(QStringLiteral("sign-in failed"), QStringLiteral("[FIREBASE_AUTH/UNKNOWN] internal"));
    AppLogger::e(QStringLiteral("real failure"), QStringLiteral("boom"));
    EXPECT_EQ(reported, QStringList{QStringLiteral("real failure")});
    // Everything still reached the log.
    EXPECT_EQ(LogCapture::entries(LogLevel::error).size(), 4);
}

TEST_F(CrashReportingTest, AFailingCrashReporterIsSwallowed)
{
    AppLogger::setCrashReportingEnabled(true);
    // The reporter throws, but logging an error must neither throw nor skip the log entry.
    AppLogger::setCrashReporter([](const LogEntry &) { throw std::runtime_error("reporter down"); });
    EXPECT_NO_THROW(AppLogger::e(QStringLiteral("still fine")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("still fine")));
}

TEST(MonitoringServiceTest, WritesItsLinesAndSkipsCancelledSignIns)
{
    auto &monitoring = MonitoringService::instance();
    runTask(monitoring.logEvent(QStringLiteral("exception_caught"),
                                QVariantMap{{QStringLiteral("type"), QStringLiteral("Http")},
                                            {QStringLiteral("context"), QStringLiteral("quizV2.getCatalog")}}));
    runTask(monitoring.logEvent(QStringLiteral("bare")));
    runTask(monitoring.identifyUser(QStringLiteral("u1")));
    runTask(monitoring.clearUser());
    runTask(monitoring.recordError(QStringLiteral("HttpClientException [badResponse] 500")));
    // The cancelled sign-in produces no line at all, so five calls produce five lines. Params are
    // printed with keys sorted (context before type), and missing params or reason print as null.
    runTask(monitoring.recordError(QStringLiteral("PlatformException(UserCanceledException)")));

    QStringList lines;
    for (const auto &e : LogCapture::entries())
        lines << logLevelName(e.level) + QStringLiteral(" ") + e.message;
    EXPECT_EQ(lines, (QStringList{
                         "info Analytics [Event]: exception_caught | Params: {context: quizV2.getCatalog, type: Http}",
                         "info Analytics [Event]: bare | Params: null",
                         "info Analytics [Identify User]: u1",
                         "info Analytics [Clear User]",
                         "warning MonitoringService [Error]: HttpClientException [badResponse] 500 | Reason: null",
                     }));
}

TEST(TelemetryFacadesTest, DoNothingAndNeverThrow)
{
    EXPECT_NO_THROW(runTask(AnalyticsService::instance().logEvent(QStringLiteral("ws_zombie_socket_killed"))));
    EXPECT_EQ(runTask(NotificationService::instance().getToken()), std::nullopt);
    EXPECT_NO_THROW(runTask(NotificationService::instance().subscribeToTopic(QStringLiteral("result"))));
    // Reading the notification provider yields the process-wide singleton, not a new instance.
    ProviderContainer container;
    EXPECT_EQ(container.read(notificationServiceProvider), &NotificationService::instance());
    EXPECT_TRUE(LogCapture::entries().isEmpty());
}

TEST(CrashlyticsServiceTest, FrameworkAndDispatcherErrorsAreLoggedAndTheMouseTrackerAssertionIsIgnored)
{
    auto &crash = CrashlyticsService::instance();
    // Error handlers are installed before the framework errors are fed in.
    crash.setupErrorHandlers();
    crash.handleFrameworkError(QStringLiteral("paint failed: bad state"));
    // This mouse-tracker assertion is dropped, which is why exactly one framework error is logged.
    crash.handleFrameworkError(
        QStringLiteral("'package:qt/src/rendering/mouse_tracker.cpp': Failed assertion: line 201 pos 12"));
    auto errors = LogCapture::entries(LogLevel::error);
    ASSERT_EQ(errors.size(), 1) << LogCapture::dump().toStdString();
    EXPECT_EQ(errors[0].message, QStringLiteral("Qt Framework Error: paint failed: bad state"));

    LogCapture::clear();
    bool laterRan = false;
    // The first queued task throws. The second must still run in the same flush, and only the
    // first is logged.
    postToEventLoop([] { throw std::runtime_error("queued boom"); });
    postToEventLoop([&laterRan] { laterRan = true; });
    FakeTime::flush();
    errors = LogCapture::entries(LogLevel::error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].message, QStringLiteral("Platform Dispatcher Error: queued boom"));
    EXPECT_TRUE(laterRan) << "the run goes on after a dispatcher error";
}

} // namespace
