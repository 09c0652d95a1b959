/*
 * Classifies an exception by rethrowing it against known types. The result is a Failure, a log
 * type word, the text to log, and whether the failure is expected. failureFromException returns a
 * result with no type word unlogged. It logs expected failures as warnings, and logs the rest as
 * errors, records them with the crash facade and emits a monitoring event. httpFailureSummary
 * builds the HTTP log text from the error kind, the status, the API error code and the path
 * without its query.
 */
#include "app/core/utils/exception_wrapper.h"

#include "app/core/exceptions/api_exception.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/services/crashlytics_service.h"
#include "app/core/services/monitoring_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <QSet>

#include <optional>

namespace {

// The expected flag chooses warning over error logging, and skips crash reporting, in
// failureFromException.
struct Classified {
    Failure failure;
    std::optional<QString> typeWord; // none: not logged
    QString loggedText;
    bool expected = false;
};

bool isExpectedIdentityCode(const IdentityException &e)
{
    static const QSet<QString> expectedCodes = {
        QStringLiteral("invalid-credential"),  QStringLiteral("user-not-found"),
        QStringLiteral("wrong-password"),      QStringLiteral("email-already-in-use"),
        QStringLiteral("weak-password"),       QStringLiteral("user-disabled"),
        QStringLiteral("too-many-requests"),   QStringLiteral("network-request-failed")};
    if (expectedCodes.contains(e.code()))
        return true;
    // Besides the listed codes, an "unknown" code whose message mentions a connection abort, in
    // any letter case, also counts as expected.
    return e.code() == QStringLiteral("unknown") && e.message().toLower().contains(QStringLiteral("connection abort"));
}

Classified classify(const std::exception_ptr &error)
{
    try {
        // The first matching handler wins, so the order of the catch clauses decides which
        // classification an exception gets.
        std::rethrow_exception(error);
    } catch (const HttpClientException &e) {
        const QString summary = httpFailureSummary(e);
        switch (e.kind()) {
        case HttpErrorKind::connectionTimeout:
        case HttpErrorKind::receiveTimeout:
        case HttpErrorKind::connectionError:
            // Timeouts and connection errors become the default network failure whatever the
            // response holds.
            return {Failure::network(), kHttpLogTypeWord, summary, true};
        default:
            break;
        }
        static const QSet<int> expectedStatuses = {401, 403, 404, 409, 429};
        // A 401, 403, 404, 409 or 429 response is logged as a warning; a 500, or no response at
        // all, is logged as an error.
        const bool expected = e.response() && expectedStatuses.contains(e.response()->statusCode);
        return {ApiException::fromDioError(e), kHttpLogTypeWord, summary, expected};
    } catch (const IdentityException &e) {
        Failure failure = e.code() == QStringLiteral("invalid-credential")
            ? Failure::auth(QStringLiteral("Incorrect email or password. Please try again."))
            : Failure::auth(e.message().isEmpty() ? QStringLiteral("Authentication failed") : e.message());
        return {failure, QStringLiteral("FirebaseAuth"), e.message(), isExpectedIdentityCode(e)};
    } catch (const CloudException &e) {
        return {Failure::server(e.message().isEmpty() ? QStringLiteral("Firebase operation failed") : e.message()),
                QStringLiteral("Firebase"), e.message(), false};
    } catch (const SocketException &e) {
        return {Failure::network(), QStringLiteral("Network"), e.message(), true};
    } catch (const JsonTypeException &e) {
        return {Failure::server(e.message()), QStringLiteral("Format"), e.message(), false};
    } catch (const FormatException &e) {
        return {Failure::validation(e.message()), QStringLiteral("Format"), e.message(), false};
    } catch (const SignInCancelledException &) {
        return {Failure::auth(QStringLiteral("Sign in aborted by user")), std::nullopt, {}, false};
    } catch (const ReauthenticationCancelledException &) {
        return {Failure::auth(QStringLiteral("Account deletion was cancelled")), std::nullopt, {}, false};
    } catch (const AppleAuthorizationException &e) {
        // Code "canceled", or code "unknown" with "error 1000" in the message, counts as the user
        // cancelling and is not logged.
        const bool cancelled = e.code() == QStringLiteral("canceled")
            || (e.code() == QStringLiteral("unknown") && e.message().contains(QStringLiteral("error 1000")));
        if (cancelled)
            return {Failure::auth(QStringLiteral("Sign in with Apple was cancelled.")), std::nullopt, {}, false};
        return {Failure::auth(e.message()), QStringLiteral("SignInWithApple"), e.message(), false};
    } catch (...) {
        // Anything else, including exceptions not derived from std::exception, becomes a server
        // failure carrying its text.
        const QString text = exceptionText(error);
        return {Failure::server(text), QStringLiteral("Unexpected"), text, false};
    }
}

} // namespace

QString httpFailureSummary(const HttpClientException &error)
{
    const std::optional<ApiError> apiError = ApiError::fromDio(error);
    // With no response the status reads "-"; the path keeps only what precedes the first '?', so
    // "/v1/items?page=2" is logged as "/v1/items".
    const QString status = error.response() ? QString::number(error.response()->statusCode) : QStringLiteral("-");
    const QString path = error.path().section(QLatin1Char('?'), 0, 0);
    return QStringLiteral("HttpClientException [%1] %2 %3 on %4")
        .arg(httpErrorKindName(error.kind()), status, apiError ? apiError->code : QString(), path);
}

Failure failureFromException(const std::exception_ptr &error, const QString &label)
{
    Classified c = classify(error);
    if (!c.typeWord)
        return c.failure;
    // For example, type word "Network" and label "loadProfile" give "Network Error in
    // [loadProfile]: <text>".
    const QString line = *c.typeWord + QStringLiteral(" Error in [") + label + QStringLiteral("]: ") + c.loggedText;
    if (c.expected) {
        AppLogger::w(line);
        return c.failure;
    }
    // The full exception text is passed as the error to both the log and the crash facade, with
    // the labelled line as context.
    const QString errorText = exceptionText(error);
    AppLogger::e(line, errorText);
    CrashlyticsService::instance().recordError(errorText, {}, line);
    // The monitoring facade never suspends and catches its own failures.
    auto event = MonitoringService::instance().logEvent(
        QStringLiteral("exception_caught"),
        QVariantMap{{QStringLiteral("type"), *c.typeWord},
                    {QStringLiteral("context"), label.isEmpty() ? QStringLiteral("unknown") : label}});
    Q_UNUSED(event);
    return c.failure;
}
