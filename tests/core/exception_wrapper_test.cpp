/*
 * Tests exceptionWrapper, which runs a coroutine and turns anything it throws into a Failure,
 * logging a line and in some cases an analytics event. It also tests the ApiError and ApiException
 * helpers that read HTTP error replies. The main table throws each exception kind after a
 * fake-clock suspension. It then checks the resulting failure, the log level and exact line, and
 * whether an exception_caught event names the same category. Further tests cover reply body
 * shapes, retry hints from the body and the header, and that neither logs nor failure texts keep
 * the request's token, header or PIN.
 */
#include "app/core/exceptions/api_exception.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/exception_wrapper.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

using Response = HttpClientException::Response;

// Builds a GET client exception of the given kind with the message "request failed". Rows that
// need a reply or another path pass them; the default path is the catalogue route.
HttpClientException httpError(HttpErrorKind kind, std::optional<Response> response = std::nullopt,
                              QString path = QStringLiteral("/quiz/v2/catalog"))
{
    return HttpClientException(kind, QStringLiteral("GET"), std::move(path), QStringLiteral("request failed"),
                               std::move(response));
}

// Packs a status, a body and header pairs into the exception's reply type.
Response reply(int status, QByteArray body, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    return Response{status, std::move(body), std::move(headers)};
}

// One row: what to throw, the expected failure, and what should be logged.
struct GuardCase {
    const char *name;
    std::function<void()> thrower;
    Failure failure;
    std::optional<LogLevel> level; // none: nothing logged
    QString line;                  // the whole logged line
    QString eventType;             // the "exception_caught" type, empty when no event
};

void PrintTo(const GuardCase &c, std::ostream *os) { *os << c.name; }

class ExceptionWrapperTable : public ::testing::TestWithParam<GuardCase> {};

// The coroutine first sleeps on the fake clock, and the clock is advanced by the same amount
// before runTask. The sleep therefore completes, and the row's throw happens after a resume.
TEST_P(ExceptionWrapperTable, ClassifiesLogsAndReports)
{
    const GuardCase &c = GetParam();
    FakeTime time;
    auto task = exceptionWrapper(
        [&time, thrower = c.thrower]() -> QCoro::Task<int> {
            co_await time.sleep(1ms); // fail after a suspension, as real calls do
            thrower();
            co_return 1;
        },
        QStringLiteral("quizV2.getCatalog"));
    time.advance(1ms);
    const Result<int> result = runTask(std::move(task));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.failure) << result.error().toString().toStdString();

    QList<LogEntry> lines;
    QList<LogEntry> events;
    // Entries are split by prefix: analytics event lines go to events and everything else to
    // lines, so the check of the one logged line ignores the event.
    for (const auto &e : LogCapture::entries())
        (e.message.startsWith(QStringLiteral("Analytics [Event]")) ? events : lines).append(e);
    // Rows without a level expect nothing logged at all, neither a line nor an event.
    if (!c.level) {
        EXPECT_TRUE(LogCapture::entries().isEmpty()) << LogCapture::dump().toStdString();
        return;
    }
    ASSERT_EQ(lines.size(), 1) << LogCapture::dump().toStdString();
    EXPECT_EQ(lines[0].level, *c.level);
    EXPECT_EQ(lines[0].message, c.line);
    if (c.eventType.isEmpty()) {
        EXPECT_TRUE(events.isEmpty()) << LogCapture::dump().toStdString();
    } else {
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].message, QStringLiteral("Analytics [Event]: exception_caught | Params: {context: "
                                                    "quizV2.getCatalog, type: %1}").arg(c.eventType));
    }
}

const QString ctx = QStringLiteral(" Error in [quizV2.getCatalog]: ");

// Connection and receive time-outs, connection errors and socket errors become network failures
// logged as warnings without an event. A send time-out is an api failure at error level with an
// event. 429 and 401 replies warn without an event, while 503 logs an error with one. The
// 12.9-second hint is cut to 12, and the header's 30 is read despite its blanks. The 401 path's
// query is dropped from the line. Cancelled sign-ins, and the authorization exception with code
// canceled or unknown error 1000, log nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ExceptionWrapperTable, ::testing::Values(
    GuardCase{"connection time-out", [] { throw httpError(HttpErrorKind::connectionTimeout); },
              Failure::network(), LogLevel::warning,
              "Http" + ctx + "HttpClientException [connectionTimeout] -  on /quiz/v2/catalog", {}},
    GuardCase{"receive time-out", [] { throw httpError(HttpErrorKind::receiveTimeout); },
              Failure::network(), LogLevel::warning,
              "Http" + ctx + "HttpClientException [receiveTimeout] -  on /quiz/v2/catalog", {}},
    GuardCase{"connection error", [] { throw httpError(HttpErrorKind::connectionError); },
              Failure::network(), LogLevel::warning,
              "Http" + ctx + "HttpClientException [connectionError] -  on /quiz/v2/catalog", {}},
    GuardCase{"send time-out is not offline", [] { throw httpError(HttpErrorKind::sendTimeout); },
              Failure::api("request failed"), LogLevel::error,
              "Http" + ctx + "HttpClientException [sendTimeout] -  on /quiz/v2/catalog", "Http"},
    GuardCase{"429 with retry hint",
              [] {
                  throw httpError(HttpErrorKind::badResponse,
                                  reply(429, R"({"error":{"message":"Slow down","details":{"retryAfterSeconds":12.9}}})"));
              },
              Failure::api("Slow down", "HTTP_429", 12), LogLevel::warning,
              "Http" + ctx + "HttpClientException [badResponse] 429 HTTP_429 on /quiz/v2/catalog", {}},
    GuardCase{"503 non-JSON with retry-after header",
              [] {
                  throw httpError(HttpErrorKind::badResponse,
                                  reply(503, "<html>down</html>", {{"retry-after", "  30 "}}));
              },
              Failure::api("Request failed", "HTTP_503", 30), LogLevel::error,
              "Http" + ctx + "HttpClientException [badResponse] 503 HTTP_503 on /quiz/v2/catalog", "Http"},
    GuardCase{"401 expected, query never logged",
              [] {
                  throw httpError(HttpErrorKind::badResponse,
                                  reply(401, R"({"error":{"code":"UNAUTHORIZED","message":"Sign in again"}})"),
                                  QStringLiteral("/auth/institution/login?pin=1234"));
              },
              Failure::api("Sign in again", "UNAUTHORIZED"), LogLevel::warning,
              "Http" + ctx + "HttpClientException [badResponse] 401 UNAUTHORIZED on /auth/institution/login", {}},
    GuardCase{"identity invalid-credential",
              [] { throw IdentityException("invalid-credential", "The supplied auth credential is malformed"); },
              Failure::auth("Incorrect email or password. Please try again."), LogLevel::warning,
              "FirebaseAuth" + ctx + "The supplied auth credential is malformed", {}},
    GuardCase{"identity unknown connection abort",
              [] { throw IdentityException("unknown", "Software caused Connection Abort"); },
              Failure::auth("Software caused Connection Abort"), LogLevel::warning,
              "FirebaseAuth" + ctx + "Software caused Connection Abort", {}},
    GuardCase{"identity unexpected code", [] { throw IdentityException("internal-error", ""); },
              Failure::auth("Authentication failed"), LogLevel::error, "FirebaseAuth" + ctx, "FirebaseAuth"},
    GuardCase{"cloud error", [] { throw CloudException("quota exceeded"); },
              Failure::server("quota exceeded"), LogLevel::error, "Firebase" + ctx + "quota exceeded", "Firebase"},
    GuardCase{"cloud error without message", [] { throw CloudException(""); },
              Failure::server("Firebase operation failed"), LogLevel::error, "Firebase" + ctx, "Firebase"},
    GuardCase{"socket error", [] { throw SocketException("Connection refused"); },
              Failure::network(), LogLevel::warning, "Network" + ctx + "Connection refused", {}},
    GuardCase{"format error", [] { throw FormatException("Unexpected character"); },
              Failure::validation("Unexpected character"), LogLevel::error, "Format" + ctx + "Unexpected character",
              "Format"},
    GuardCase{"JSON of the wrong type", [] { throw JsonTypeException("\"rank\" is not an integer"); },
              Failure::server("\"rank\" is not an integer"), LogLevel::error, "Format" + ctx + "\"rank\" is not an integer",
              "Format"},
    GuardCase{"cancelled sign-in", [] { throw SignInCancelledException(); },
              Failure::auth("Sign in aborted by user"), std::nullopt, {}, {}},
    GuardCase{"cancelled re-authentication", [] { throw ReauthenticationCancelledException(); },
              Failure::auth("Account deletion was cancelled"), std::nullopt, {}, {}},
    GuardCase{"apple cancelled", [] { throw AppleAuthorizationException("canceled", "user canceled"); },
              Failure::auth("Sign in with Apple was cancelled."), std::nullopt, {}, {}},
    GuardCase{"apple unknown error 1000",
              [] { throw AppleAuthorizationException("unknown", "The operation couldn't be completed. (error 1000.)"); },
              Failure::auth("Sign in with Apple was cancelled."), std::nullopt, {}, {}},
    GuardCase{"apple other", [] { throw AppleAuthorizationException("failed", "authorization failed"); },
              Failure::auth("authorization failed"), LogLevel::error, "SignInWithApple" + ctx + "authorization failed",
              "SignInWithApple"},
    GuardCase{"websocket error is unexpected here", [] { throw WebSocketClientException("closed"); },
              Failure::server("WebSocketException: closed"), LogLevel::error,
              "Unexpected" + ctx + "WebSocketException: closed", "Unexpected"},
    GuardCase{"plain exception", [] { throw std::runtime_error("bug"); },
              Failure::server("bug"), LogLevel::error, "Unexpected" + ctx + "bug", "Unexpected"},
    GuardCase{"non-exception object", [] { throw 7; },
              Failure::server("unknown exception"), LogLevel::error, "Unexpected" + ctx + "unknown exception",
              "Unexpected"}));

// The returned value passes through unchanged. A failing void task runs exactly once, and an empty
// label gives [] in the line and context unknown in the event.
TEST(ExceptionWrapperTest, ValuesPassThroughSilentlyAndEmptyLabelsReportUnknown)
{
    const Result<QString> ok = runTask(exceptionWrapper([]() -> QCoro::Task<QString> { co_return QStringLiteral("v"); },
                                                        QStringLiteral("x")));
    EXPECT_EQ(ok, QStringLiteral("v"));
    int calls = 0;
    const VoidResult failed = runTask(exceptionWrapper(
        [&calls]() -> QCoro::Task<void> {
            ++calls;
            throw FormatException(QStringLiteral("bad"));
            co_return;
        },
        QString()));
    EXPECT_EQ(calls, 1) << "never retries";
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Format Error in []: bad")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Params: {context: unknown, type: Format}"))) << LogCapture::dump().toStdString();
}

// Per row, the status and body are parsed into a code, a message, a retry hint and the unlock
// flag. A code that is not text falls back to HTTP_ plus the status, and a missing message falls
// back to "Request failed"; a top-level message is used. The unlock flag is true only for a JSON
// true, and text retry hints are ignored.
TEST(ApiErrorTest, ReadsTheBodyShapes)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        QString code;
        QString message;
        std::optional<qint64> retryAfter;
        bool teacherUnlock;
    };
    const std::vector<Case> cases = {
        {"full error object", 423,
         R"({"error":{"code":"ACCOUNT_LOCKED","message":"Locked","details":{"teacherUnlockRequired":true,"retryAfterSeconds":60}}})",
         "ACCOUNT_LOCKED", "Locked", 60, true},
        {"teacher unlock as text is not true", 423,
         R"({"error":{"code":"ACCOUNT_LOCKED","message":"Locked","details":{"teacherUnlockRequired":"true"}}})",
         "ACCOUNT_LOCKED", "Locked", std::nullopt, false},
        {"code not text", 400, R"({"error":{"code":5,"message":"Bad"}})", "HTTP_400", "Bad", std::nullopt, false},
        {"error object without fields", 500, R"({"error":{}})", "HTTP_500", "Request failed", std::nullopt, false},
        {"details not an object", 409, R"({"error":{"code":"X","message":"m","details":[1]}})", "X", "m", std::nullopt, false},
        {"retry hint as text", 429, R"({"error":{"message":"m","details":{"retryAfterSeconds":"12"}}})", "HTTP_429",
         "m", std::nullopt, false},
        {"lockout of 2^31 seconds", 423,
         R"({"error":{"code":"ACCOUNT_LOCKED","message":"Locked","details":{"retryAfterSeconds":2147483648}}})",
         "ACCOUNT_LOCKED", "Locked", 2147483648LL, false},
        {"retry hint just below 2^63", 429, R"({"error":{"message":"m","details":{"retryAfterSeconds":9.2e18}}})",
         "HTTP_429", "m", 9200000000000000000LL, false},
        {"retry hint of 2^63", 429, R"({"error":{"message":"m","details":{"retryAfterSeconds":9223372036854775808}}})",
         "HTTP_429", "m", std::nullopt, false},
        {"huge retry hint", 429, R"({"error":{"message":"m","details":{"retryAfterSeconds":1e300}}})", "HTTP_429",
         "m", std::nullopt, false},
        {"top-level message", 404, R"({"message":"Not here"})", "HTTP_404", "Not here", std::nullopt, false},
        {"error as text", 400, R"({"error":"bad"})", "HTTP_400", "Request failed", std::nullopt, false},
        {"array body", 500, "[1,2]", "HTTP_500", "Request failed", std::nullopt, false},
        {"not JSON", 502, "Bad Gateway", "HTTP_502", "Request failed", std::nullopt, false},
        {"empty body", 429, "", "HTTP_429", "Request failed", std::nullopt, false},
    };
    // 2147483648 (2^31) is kept, so hints are not limited to 32 bits. 9.2e18 lies just under 2^63
    // and is kept, while 2^63 and 1e300 exceed the qint64 range and give no hint.
    for (const auto &c : cases) {
        const auto error = ApiError::fromDio(httpError(HttpErrorKind::badResponse, reply(c.status, c.body)));
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->statusCode, c.status) << c.name;
        EXPECT_EQ(error->code, c.code) << c.name;
        EXPECT_EQ(error->message, c.message) << c.name;
        EXPECT_EQ(error->retryAfterSeconds(), c.retryAfter) << c.name;
        EXPECT_EQ(error->teacherUnlockRequired(), c.teacherUnlock) << c.name;
    }
    // With an empty body, the string form shows the status, the HTTP_ fallback code and the
    // fallback message.
    EXPECT_EQ(ApiError::fromResponse(429, {}).toString(), QStringLiteral("ApiError(429 HTTP_429: Request failed)"));
}

TEST(ApiErrorTest, FromDioPrefersTheCarriedErrorAndNeedsAReply)
{
    // A failure with no reply, such as a connection time-out, yields no ApiError.
    EXPECT_EQ(ApiError::fromDio(httpError(HttpErrorKind::connectionTimeout)), std::nullopt);
    HttpClientException carried = httpError(HttpErrorKind::badResponse, reply(500, R"({"error":{"code":"BODY"}})"));
    const ApiError parsedOnce{500, QStringLiteral("PARSED"), QStringLiteral("parsed once"), std::nullopt};
    // With an ApiError attached, fromDio must return it instead of one parsed from the body's BODY
    // code.
    carried.setApiError(parsedOnce);
    EXPECT_EQ(ApiError::fromDio(carried), parsedOnce);
}

TEST(ApiExceptionTest, MessageFallbacksAndTheRetryAfterHeader)
{
    struct Case {
        QByteArray header;
        std::optional<qint64> seconds;
    };
    // The header is read as a whole number of seconds. A leading plus and surrounding blanks are
    // accepted, while a minus sign, a fraction, an HTTP date or an empty value give none.
    // 9223372036854775807 is the largest qint64 and is kept; one more overflows and gives none.
    const std::vector<Case> cases = {{"30", 30}, {" 7 ", 7}, {"+5", 5}, {"-5", std::nullopt}, {"1.5", std::nullopt},
                                     {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt}, {"", std::nullopt},
                                     {"2147483648", 2147483648LL}, {"99999999999", 99999999999LL},
                                     {"9223372036854775807", 9223372036854775807LL},
                                     {"9223372036854775808", std::nullopt}};
    for (const auto &c : cases) {
        const Failure f = ApiException::fromDioError(
            httpError(HttpErrorKind::badResponse, reply(503, "", {{"retry-after", c.header}})));
        EXPECT_EQ(f.retryAfterSeconds, c.seconds) << c.header.toStdString();
    }
    // The body's hint wins over the header.
    EXPECT_EQ(ApiException::fromDioError(httpError(HttpErrorKind::badResponse,
                                                   reply(429, R"({"error":{"details":{"retryAfterSeconds":3}}})",
                                                         {{"retry-after", "30"}})))
                  .retryAfterSeconds,
              3);
    // Without a reply: the client's own message, else the generic text; no code.
    EXPECT_EQ(ApiException::fromDioError(httpError(HttpErrorKind::cancel)), Failure::api("request failed"));
    // An unknown error with an empty message falls back to the generic text.
    const HttpClientException silent(HttpErrorKind::unknown, QStringLiteral("GET"), QStringLiteral("/x"), QString());
    EXPECT_EQ(ApiException::fromDioError(silent), Failure::api("An unexpected error occurred"));
}

TEST(FailureTextTest, NeverHoldsHeadersBodiesTokensOrPins)
{
    // Marked strings are placed in the path query, the authorization header and the reply body's
    // pin field. The test then joins the log, the failure text, the exception's own text and
    // httpFailureSummary, and checks that none of the marked strings appears.
    HttpClientException e(HttpErrorKind::badResponse, QStringLiteral("POST"),
                          QStringLiteral("/auth/institution/login?token=SECRET-TOKEN"), QStringLiteral("failed"),
                          reply(401, R"({"pin":"4321","error":{"code":"BAD_PIN","message":"Wrong PIN"}})",
                                {{"authorization", "Bearer SECRET-TOKEN"}}));
    const Result<int> result = runTask(exceptionWrapper(
        [e]() -> QCoro::Task<int> {
            throw e;
            co_return 0;
        },
        QStringLiteral("studentSignIn")));
    ASSERT_FALSE(result.has_value());
    const QString everything = LogCapture::dump() + result.error().toString() + e.toString() + httpFailureSummary(e);
    for (const char *secret : {"SECRET-TOKEN", "4321", "Bearer", "authorization", "\"pin\""})
        EXPECT_FALSE(everything.contains(QString::fromLatin1(secret))) << secret << "\n" << everything.toStdString();
}

} // namespace
