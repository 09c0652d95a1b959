#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"

#include <QJsonValue>

// Readers of the competition replies. A reply that is not an object, or a required key that is missing, null
// or of another JSON type, throws JsonTypeException; a date-time text that does not parse throws
// FormatException. Every whole number may arrive as a fraction and is truncated toward zero.
namespace QuizV2Dto {

// Lower-cased: "active", "grace_period", "closed"; anything else is scheduled.
QuizV2Status statusFrom(const QString &text);
// Upper-cased: "INSTITUTION_ONLY", "MULTI_INSTITUTION", "ACCESS_CODE"; anything else is global.
QuizV2AudienceType audienceTypeFrom(const QString &text);

// {"quizzes": [...]}: a missing or null list is an empty catalogue.
QList<QuizV2CatalogItem> readCatalog(const QJsonValue &reply);
QuizV2CatalogItem readCatalogItem(const QJsonValue &value);
QuizV2StartResponse readStart(const QJsonValue &reply);
QuizV2FinishResponse readFinish(const QJsonValue &reply);
QuizV2LeaderboardResponse readLeaderboard(const QJsonValue &reply);

} // namespace QuizV2Dto
