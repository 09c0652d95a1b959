/*
 * Turns a competition error code into learner text. An exact match in the local table comes first,
 * then the shared common text, then the fallback message, and last a generic sentence.
 */
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_error_text.h"

#include "app/core/utils/common_error_text.h"

#include <array>
#include <utility>

QString quizV2ErrorText(const std::optional<QString> &code, const std::optional<QString> &fallback)
{
    // The nine entries are scanned in order; a code that also has common text gets this table's
    // sentence.
    static constexpr std::array<std::pair<const char *, const char *>, 9> table{{
        {"FORBIDDEN", "This quiz isn't available to you."},
        {"QUIZ_WINDOW_CLOSED", "This quiz isn't open right now."},
        {"QUIZ_ATTEMPT_EXPIRED", "Time's up for this attempt."},
        {"QUIZ_GRACE_PERIOD_ENDED", "This quiz has closed."},
        {"ROUTE_NOT_FOUND", "This quiz is no longer available."},
        {"ATTEMPT_NOT_FOUND", "This attempt is no longer available."},
        {"QUIZ_ALREADY_ATTEMPTED", "You've already done this quiz."},
        {"QUIZ_ALREADY_SUBMITTED", "This quiz was already submitted."},
        {"QUIZ_ACCESS_CODE_RATE_LIMITED", "Too many wrong codes. Try again in 15 minutes."},
    }};
    if (code) {
        for (const auto &[key, text] : table)
            if (*code == QLatin1String(key))
                return QString::fromUtf8(text);
        if (std::optional<QString> common = commonErrorText(code))
            return *common;
    }
    // This is reached with no code, or with a code that neither lookup knows; in both cases the
    // fallback message is used when one is given.
    return fallback.value_or(QStringLiteral("Something went wrong. Try again."));
}
