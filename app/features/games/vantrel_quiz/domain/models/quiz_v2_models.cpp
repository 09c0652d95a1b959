/*
 * Gives the competition status and the audience type their debug names, each being the
 * enumeration's name, a dot and the value's name.
 */
#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"

QString quizV2StatusName(QuizV2Status status)
{
    switch (status) {
    case QuizV2Status::scheduled: return QStringLiteral("QuizV2Status.scheduled");
    case QuizV2Status::active: return QStringLiteral("QuizV2Status.active");
    case QuizV2Status::gracePeriod: return QStringLiteral("QuizV2Status.gracePeriod");
    case QuizV2Status::closed: return QStringLiteral("QuizV2Status.closed");
    }
    // Only for a value outside the enumeration, which then names as empty text.
    return {};
}

QString quizV2AudienceTypeName(QuizV2AudienceType type)
{
    switch (type) {
    case QuizV2AudienceType::global: return QStringLiteral("QuizV2AudienceType.global");
    case QuizV2AudienceType::institutionOnly: return QStringLiteral("QuizV2AudienceType.institutionOnly");
    case QuizV2AudienceType::multiInstitution: return QStringLiteral("QuizV2AudienceType.multiInstitution");
    case QuizV2AudienceType::accessCode: return QStringLiteral("QuizV2AudienceType.accessCode");
    }
    return {};
}
