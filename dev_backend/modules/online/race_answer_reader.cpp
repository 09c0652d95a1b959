/*
 * Checks a race answer frame field by field and returns the first failure as a fixed reason text,
 * so no text from the frame reaches the log.
 */
#include "dev_backend/modules/online/race_answer_reader.h"

#include "dev_backend/backend_http.h"

#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

// One day in milliseconds (86,400,000): the longest timeTakenMs accepted.
constexpr qint64 kRaceAnswerLongestMs = qint64(24) * 60 * 60 * 1000;
// Counted in QString's UTF-16 code units.
constexpr qsizetype kRaceAnswerMaxText = 64;

} // namespace

std::expected<RaceAnswer, QString> readRaceAnswer(const QJsonValue &data)
{
    if (!data.isObject())
        return std::unexpected(QStringLiteral("data is not an object"));
    const QJsonObject object = data.toObject();
    const QJsonValue matchId = object.value(QStringLiteral("matchId"));
    const QJsonValue problemId = object.value(QStringLiteral("problemId"));
    const QJsonValue chosen = object.value(QStringLiteral("chosenAnswer"));
    if (!matchId.isString() || matchId.toString().isEmpty())
        return std::unexpected(QStringLiteral("no match id"));
    if (!problemId.isString() || problemId.toString().isEmpty())
        return std::unexpected(QStringLiteral("no problem id"));
    // Unlike the two ids, the answer may be an empty string.
    if (!chosen.isString() || chosen.toString().size() > kRaceAnswerMaxText)
        return std::unexpected(QStringLiteral("the chosen answer is not a short text"));
    const auto time = wholeInRange(object.value(QStringLiteral("timeTakenMs")), 0, kRaceAnswerLongestMs);
    if (!time)
        return std::unexpected(QStringLiteral("timeTakenMs is not a whole time"));
    const auto hints = wholeInRange(object.value(QStringLiteral("hintsUsed")), 0, 3);
    if (!hints)
        return std::unexpected(QStringLiteral("hintsUsed is not 0 to 3"));
    // The check above bounds hintsUsed to 0..3, so narrowing it to int loses nothing.
    return RaceAnswer{matchId.toString(), problemId.toString(), chosen.toString(), *time, static_cast<int>(*hints)};
}
