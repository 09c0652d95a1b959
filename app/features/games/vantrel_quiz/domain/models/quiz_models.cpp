/*
 * Reads, writes and prints the weekly quiz's models: questions, the start reply, the status reply,
 * leaderboard rows and the local result. fromJson reads through the json_fields helpers, which
 * throw on a missing required key. toJson writes every field; an absent optional becomes JSON null
 * and a date-time becomes ISO text with milliseconds. toString gives a one-line debug form in
 * which an absent optional prints as null.
 */
#include "app/features/games/vantrel_quiz/domain/models/quiz_models.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

#include <QJsonDocument>

namespace {

using json_fields::required;

// An absent value is written as JSON null, so the key is still present in the toJson output.
QJsonValue quizModelsOptional(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue quizModelsOptional(const std::optional<QDateTime> &v)
{
    // Qt::ISODateWithMs keeps the milliseconds, so the written time loses no precision below the
    // second.
    return v ? QJsonValue(v->toString(Qt::ISODateWithMs)) : QJsonValue();
}
QString quizModelsShow(const std::optional<QString> &v) { return v ? *v : QStringLiteral("null"); }
QString quizModelsShow(const std::optional<QDateTime> &v)
{
    return v ? v->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

} // namespace

QuizQuestion QuizQuestion::fromJson(const QJsonObject &json)
{
    QuizQuestion q;
    q.id = json_fields::requiredText(json, QStringLiteral("id"));
    q.text = json_fields::requiredText(json, QStringLiteral("text"));
    q.imageUrl = json_fields::optionalText(json, QStringLiteral("imageUrl"));
    // A missing category keeps the default beginner, but a name that is present and unknown, e.g.
    // "Expert" or "novice", throws instead of falling back.
    if (const auto name = json_fields::optionalText(json, QStringLiteral("category"))) {
        const auto category = ageCategoryFromName(*name);
        if (!category)
            throw FormatException(QStringLiteral("QuizQuestion: unknown category \"%1\"").arg(*name));
        q.category = *category;
    }
    // The list is read as optional and then made required, so a missing `options` fails with the
    // key named in the error.
    q.options = required(json_fields::optionalTextList(json, QStringLiteral("options")), QStringLiteral("options"));
    q.explanation = json_fields::optionalText(json, QStringLiteral("explanation"));
    return q;
}

QJsonObject QuizQuestion::toJson() const
{
    // The category is written by its name and the options as a JSON array of strings.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("imageUrl"), quizModelsOptional(imageUrl)},
                       {QStringLiteral("category"), ageCategoryName(category)},
                       {QStringLiteral("options"), QJsonArray::fromStringList(options)},
                       {QStringLiteral("explanation"), quizModelsOptional(explanation)}};
}

QString QuizQuestion::toString() const
{
    return QStringLiteral("QuizQuestion(id: %1, text: %2, imageUrl: %3, category: %4, options: [%5], explanation: %6)")
        .arg(id, text, quizModelsShow(imageUrl), ageCategoryName(category), options.join(QStringLiteral(", ")),
             quizModelsShow(explanation));
}

QuizStartResponse QuizStartResponse::fromJson(const QJsonObject &json)
{
    QuizStartResponse r;
    r.attemptId = json_fields::requiredText(json, QStringLiteral("attemptId"));
    const QString questionsKey = QStringLiteral("questions");
    // The list is required, and each element must be an object; the label passed to objectOf names
    // the failing element in the error.
    const QJsonArray questions = required(json_fields::optionalArray(json, questionsKey), questionsKey);
    for (const QJsonValue &q : questions)
        r.questions << QuizQuestion::fromJson(json_fields::objectOf(q, QStringLiteral("QuizStartResponse: a question")));
    // Without the key the length falls back to 600 seconds, the beginner length from
    // ageCategoryDurationSeconds.
    r.durationSeconds = json_fields::truncatedInteger(json, QStringLiteral("durationSeconds"), 600);
    return r;
}

QJsonObject QuizStartResponse::toJson() const
{
    QJsonArray list;
    for (const QuizQuestion &q : questions)
        list << q.toJson();
    return QJsonObject{{QStringLiteral("attemptId"), attemptId},
                       {QStringLiteral("questions"), list},
                       {QStringLiteral("durationSeconds"), durationSeconds}};
}

QString QuizStartResponse::toString() const
{
    QStringList qs;
    for (const QuizQuestion &q : questions)
        qs << q.toString();
    return QStringLiteral("QuizStartResponse(attemptId: %1, questions: [%2], durationSeconds: %3)")
        .arg(attemptId, qs.join(QStringLiteral(", ")))
        .arg(durationSeconds);
}

QuizStatusResponse QuizStatusResponse::fromJson(const QJsonObject &json)
{
    QuizStatusResponse s;
    // Only `phase` is required; every other status field may be absent.
    s.phase = json_fields::requiredText(json, QStringLiteral("phase"));
    s.reason = json_fields::optionalText(json, QStringLiteral("reason"));
    s.weekId = json_fields::optionalText(json, QStringLiteral("weekId"));
    // The three date-times are read as optional, so an absent one stays empty rather than becoming
    // an invalid QDateTime.
    s.nextWindowOpen = json_fields::optionalDateTime(json, QStringLiteral("nextWindowOpen"));
    s.closeAt = json_fields::optionalDateTime(json, QStringLiteral("closeAt"));
    s.graceEndAt = json_fields::optionalDateTime(json, QStringLiteral("graceEndAt"));
    s.lastCompletedWeekId = json_fields::optionalText(json, QStringLiteral("lastCompletedWeekId"));
    return s;
}

QJsonObject QuizStatusResponse::toJson() const
{
    return QJsonObject{{QStringLiteral("phase"), phase},
                       {QStringLiteral("reason"), quizModelsOptional(reason)},
                       {QStringLiteral("weekId"), quizModelsOptional(weekId)},
                       {QStringLiteral("nextWindowOpen"), quizModelsOptional(nextWindowOpen)},
                       {QStringLiteral("closeAt"), quizModelsOptional(closeAt)},
                       {QStringLiteral("graceEndAt"), quizModelsOptional(graceEndAt)},
                       {QStringLiteral("lastCompletedWeekId"), quizModelsOptional(lastCompletedWeekId)}};
}

QString QuizStatusResponse::toString() const
{
    return QStringLiteral("QuizStatusResponse(phase: %1, reason: %2, weekId: %3, nextWindowOpen: %4, closeAt: %5, "
                          "graceEndAt: %6, lastCompletedWeekId: %7)")
        .arg(phase, quizModelsShow(reason), quizModelsShow(weekId), quizModelsShow(nextWindowOpen),
             quizModelsShow(closeAt), quizModelsShow(graceEndAt), quizModelsShow(lastCompletedWeekId));
}

namespace vantrel_quiz {

LeaderboardEntry LeaderboardEntry::fromJson(const QJsonObject &json)
{
    LeaderboardEntry e;
    // `rank` and `totalScore` are required whole numbers; a missing one throws.
    e.rank = json_fields::requiredTruncatedInteger(json, QStringLiteral("rank"));
    e.displayName =
        json_fields::requiredText(json, QStringLiteral("displayName"));
    // A missing school reads as an empty string, which is why the field is a plain QString rather
    // than optional.
    e.school = json_fields::text(json, QStringLiteral("school"), QString());
    e.totalScore =
        json_fields::requiredTruncatedInteger(json, QStringLiteral("totalScore"));
    e.userId = json_fields::optionalText(json, QStringLiteral("userId"));
    e.avatarKey = json_fields::optionalText(json, QStringLiteral("avatarKey"));
    // A row without the flag counts as another player's.
    e.isCurrentPlayer = json_fields::boolean(json, QStringLiteral("isCurrentPlayer"), false);
    return e;
}

QJsonObject LeaderboardEntry::toJson() const
{
    return QJsonObject{{QStringLiteral("rank"), rank},
                       {QStringLiteral("displayName"), displayName},
                       {QStringLiteral("school"), school},
                       {QStringLiteral("totalScore"), totalScore},
                       {QStringLiteral("userId"), quizModelsOptional(userId)},
                       {QStringLiteral("avatarKey"), quizModelsOptional(avatarKey)},
                       {QStringLiteral("isCurrentPlayer"), isCurrentPlayer}};
}

QString LeaderboardEntry::toString() const
{
    // Numbers and texts are filled by separate arg calls, each taking the lowest remaining markers
    // in turn: rank %1, name and school %2 and %3, score %4, then %5 to %7.
    return QStringLiteral("LeaderboardEntry(rank: %1, displayName: %2, school: %3, totalScore: %4, userId: %5, "
                          "avatarKey: %6, isCurrentPlayer: %7)")
        .arg(rank)
        .arg(displayName, school)
        .arg(totalScore)
        .arg(quizModelsShow(userId), quizModelsShow(avatarKey),
             isCurrentPlayer ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace vantrel_quiz

// QuizResult declares no fromJson, so it is only written; `revealedCorrect` goes into the object
// exactly as held.
QJsonObject QuizResult::toJson() const
{
    QJsonArray entries;
    for (const auto &e : topEntries)
        entries << e.toJson();
    return QJsonObject{{QStringLiteral("correctAnswers"), correctAnswers}, {QStringLiteral("totalQuestions"), totalQuestions},
                       {QStringLiteral("baseScore"), baseScore},           {QStringLiteral("speedBonus"), speedBonus},
                       {QStringLiteral("totalScore"), totalScore},         {QStringLiteral("timeTakenSeconds"), timeTakenSeconds},
                       {QStringLiteral("rank"), rank},                     {QStringLiteral("topEntries"), entries},
                       {QStringLiteral("revealedCorrect"), revealedCorrect}};
}

QString QuizResult::toString() const
{
    QStringList entries;
    for (const auto &e : topEntries)
        entries << e.toString();
    // `revealedCorrect` is printed as compact JSON text on one line.
    return QStringLiteral("QuizResult(correctAnswers: %1, totalQuestions: %2, baseScore: %3, speedBonus: %4, "
                          "totalScore: %5, timeTakenSeconds: %6, rank: %7, topEntries: [%8], revealedCorrect: %9)")
        .arg(correctAnswers)
        .arg(totalQuestions)
        .arg(baseScore)
        .arg(speedBonus)
        .arg(totalScore)
        .arg(timeTakenSeconds)
        .arg(rank)
        .arg(entries.join(QStringLiteral(", ")),
             QString::fromUtf8(QJsonDocument(revealedCorrect).toJson(QJsonDocument::Compact)));
}
