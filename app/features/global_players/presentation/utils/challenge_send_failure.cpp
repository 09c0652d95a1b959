/*
 * Turns a failed challenge send into the text shown to the learner and a flag for whether to
 * refetch the players list. It rethrows the stored exception and picks the text by exception type.
 * Any empty or unknown case falls back to a generic retry message.
 */
#include "app/features/global_players/presentation/utils/challenge_send_failure.h"

#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"
#include "app/features/global_players/domain/services/challenge_error_text.h"

namespace {
const QString sendFailureFallback = QStringLiteral("Failed to send challenge. Please try again.");
}

ChallengeSendFailure challengeSendFailure(const std::exception_ptr &error, const QString &playerName)
{
    try {
        // Rethrowing dispatches on the error's type; the first matching handler below wins, so
        // their order matters.
        std::rethrow_exception(error);
    } catch (const HttpClientException &e) {
        const std::optional<ApiError> body = ApiError::fromDio(e);
        // Only the USER_IS_OFFLINE and USER_IS_IN_MATCH codes ask for a refetch.
        const bool stale = body && (body->code == QLatin1String("USER_IS_OFFLINE") || body->code == QLatin1String("USER_IS_IN_MATCH"));
        return {challengeErrorFromDio(e, playerName).value_or(sendFailureFallback), stale};
    } catch (const AppException &e) {
        return {e.toString().isEmpty() ? sendFailureFallback : e.toString(), false};
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return {text.isEmpty() ? sendFailureFallback : text, false};
    } catch (...) {
        return {sendFailureFallback, false};
    }
}
