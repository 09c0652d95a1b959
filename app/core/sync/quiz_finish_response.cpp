#include "app/core/sync/quiz_finish_response.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

#include <QJsonDocument>

namespace {

// Any number, truncated: the server may send a score as a fraction.
qint64 requiredWhole(const QJsonObject &json, const QString &key)
{
    return json_fields::required(json_fields::optionalTruncatedInteger(json, key), key);
}

} // namespace

QuizFinishResponse QuizFinishResponse::fromJson(const QJsonObject &json)
{
    QuizFinishResponse response;
    response.totalScore = requiredWhole(json, QStringLiteral("totalScore"));
    response.rank = requiredWhole(json, QStringLiteral("rank"));
    response.correctAnswers = requiredWhole(json, QStringLiteral("correctAnswers"));
    response.baseScore = requiredWhole(json, QStringLiteral("baseScore"));
    response.speedBonus = requiredWhole(json, QStringLiteral("speedBonus"));
    const QJsonValue revealed = json.value(QStringLiteral("revealedCorrect"));
    if (revealed.isArray())
        response.revealedCorrect = revealed.toArray();
    else if (!revealed.isUndefined() && !revealed.isNull())
        throw JsonTypeException(QStringLiteral("QuizFinishResponse: \"revealedCorrect\" is not a list"));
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
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << response.toString();
    return debug;
}
