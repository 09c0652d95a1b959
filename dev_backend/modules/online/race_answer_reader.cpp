#include "dev_backend/modules/online/race_answer_reader.h"

#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

constexpr double kRaceAnswerLongestMs = 24.0 * 60 * 60 * 1000;
constexpr qsizetype kRaceAnswerMaxText = 64;

std::optional<qint64> raceAnswerWhole(const QJsonValue &value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number) || number < low || number > high)
        return std::nullopt;
    return static_cast<qint64>(number);
}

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
    if (!chosen.isString() || chosen.toString().size() > kRaceAnswerMaxText)
        return std::unexpected(QStringLiteral("the chosen answer is not a short text"));
    const auto time = raceAnswerWhole(object.value(QStringLiteral("timeTakenMs")), 0, kRaceAnswerLongestMs);
    if (!time)
        return std::unexpected(QStringLiteral("timeTakenMs is not a whole time"));
    const auto hints = raceAnswerWhole(object.value(QStringLiteral("hintsUsed")), 0, 3);
    if (!hints)
        return std::unexpected(QStringLiteral("hintsUsed is not 0 to 3"));
    return RaceAnswer{matchId.toString(), problemId.toString(), chosen.toString(), *time, static_cast<int>(*hints)};
}
