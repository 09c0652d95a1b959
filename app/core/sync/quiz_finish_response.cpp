/*
 * Converts the backend's finish-quiz reply between a JSON object and the struct, and renders it as
 * one text for logs and QDebug. fromJson reads six keys and toJson writes the same six, so the two
 * are a matching pair; toString and the stream operator share one rendering.
 */
#include "app/core/sync/quiz_finish_response.h"

#include "app/core/utils/json_fields.h"

#include <QJsonDocument>

QuizFinishResponse QuizFinishResponse::fromJson(const QJsonObject &json)
{
    QuizFinishResponse response;
    // Each score is read through requiredTruncatedInteger, so a fractional number is cut to its
    // integer part and a missing or non-number value throws rather than defaulting to zero.
    response.totalScore = json_fields::requiredTruncatedInteger(json, QStringLiteral("totalScore"));
    response.rank = json_fields::requiredTruncatedInteger(json, QStringLiteral("rank"));
    response.correctAnswers = json_fields::requiredTruncatedInteger(json, QStringLiteral("correctAnswers"));
    response.baseScore = json_fields::requiredTruncatedInteger(json, QStringLiteral("baseScore"));
    response.speedBonus = json_fields::requiredTruncatedInteger(json, QStringLiteral("speedBonus"));
    // Only revealedCorrect is optional: when it is absent the reply still parses and the field
    // holds an empty array.
    response.revealedCorrect = json_fields::optionalArray(json, QStringLiteral("revealedCorrect")).value_or(QJsonArray());
    return response;
}

QJsonObject QuizFinishResponse::toJson() const
{
    return QJsonObject{{QStringLiteral("totalScore"), totalScore},         {QStringLiteral("rank"), rank},
                       {QStringLiteral("correctAnswers"), correctAnswers}, {QStringLiteral("baseScore"), baseScore},
                       {QStringLiteral("speedBonus"), speedBonus},         {QStringLiteral("revealedCorrect"), revealedCorrect}};
}

QString QuizFinishResponse::toString() const
{
    // revealedCorrect is printed as compact JSON, so the whole reply stays on a single log line.
    return QStringLiteral("QuizFinishResponse(totalScore: %1, rank: %2, correctAnswers: %3, baseScore: %4, "
                          "speedBonus: %5, revealedCorrect: %6)")
        .arg(totalScore)
        .arg(rank)
        .arg(correctAnswers)
        .arg(baseScore)
        .arg(speedBonus)
        .arg(QString::fromUtf8(QJsonDocument(revealedCorrect).toJson(QJsonDocument::Compact)));
}

QDebug operator<<(QDebug debug, const QuizFinishResponse &response)
{
    // The saver restores the stream's quoting and spacing when it goes out of scope, so noquote
    // and nospace affect only this reply and not later output on the same stream.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << response.toString();
    return debug;
}
