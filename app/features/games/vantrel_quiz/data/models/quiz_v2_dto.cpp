#include "app/features/games/vantrel_quiz/data/models/quiz_v2_dto.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

using json_fields::required;

namespace {

QJsonObject quizV2DtoObject(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        throw JsonTypeException(QStringLiteral("%1 is not a JSON object").arg(what));
    return value.toObject();
}

// A list under `key`; none when missing or null and the key is optional.
std::optional<QJsonArray> quizV2DtoArray(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray())
        throw JsonTypeException(QStringLiteral("\"%1\" is not a list").arg(key));
    return value.toArray();
}

QString quizV2DtoText(const QJsonObject &o, const QString &key) { return required(json_fields::optionalText(o, key), key); }
qint64 quizV2DtoNumber(const QJsonObject &o, const QString &key)
{
    return required(json_fields::optionalTruncatedInteger(o, key), key);
}
QDateTime quizV2DtoDate(const QJsonObject &o, const QString &key) { return required(json_fields::optionalDateTime(o, key), key); }

template <typename T>
QList<T> quizV2DtoList(const QJsonArray &array, const std::function<T(const QJsonValue &)> &read)
{
    QList<T> list;
    list.reserve(array.size());
    for (const QJsonValue &value : array)
        list << read(value);
    return list;
}

QuizV2Question quizV2DtoQuestion(const QJsonValue &value)
{
    const QJsonObject o = quizV2DtoObject(value, QStringLiteral("a question"));
    QuizV2Question question{quizV2DtoText(o, QStringLiteral("id")), quizV2DtoText(o, QStringLiteral("text")),
                            json_fields::optionalText(o, QStringLiteral("imageUrl")), {}};
    const QJsonArray options = required(quizV2DtoArray(o, QStringLiteral("options")), QStringLiteral("options"));
    for (const QJsonValue &option : options) {
        if (!option.isString())
            throw JsonTypeException(QStringLiteral("\"options\" holds something other than text"));
        question.options << option.toString();
    }
    return question;
}

QuizV2ReviewItem quizV2DtoReviewItem(const QJsonValue &value)
{
    const QJsonObject o = quizV2DtoObject(value, QStringLiteral("a review item"));
    return QuizV2ReviewItem{quizV2DtoText(o, QStringLiteral("questionId")), quizV2DtoNumber(o, QStringLiteral("correctIndex")),
                            json_fields::optionalTruncatedInteger(o, QStringLiteral("selectedIndex")),
                            json_fields::optionalText(o, QStringLiteral("explanation"))};
}

QuizV2LeaderboardEntry quizV2DtoEntry(const QJsonValue &value)
{
    const QJsonObject o = quizV2DtoObject(value, QStringLiteral("a leaderboard entry"));
    return QuizV2LeaderboardEntry{quizV2DtoNumber(o, QStringLiteral("rank")),
                                  quizV2DtoText(o, QStringLiteral("userId")),
                                  quizV2DtoText(o, QStringLiteral("displayName")),
                                  json_fields::optionalText(o, QStringLiteral("avatarKey")),
                                  json_fields::optionalText(o, QStringLiteral("institutionName")),
                                  quizV2DtoNumber(o, QStringLiteral("totalScore")),
                                  quizV2DtoNumber(o, QStringLiteral("correctAnswers")),
                                  json_fields::optionalTruncatedInteger(o, QStringLiteral("timeTakenSecs"))};
}

} // namespace

namespace QuizV2Dto {

QuizV2Status statusFrom(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("active"))
        return QuizV2Status::active;
    if (lower == QLatin1String("grace_period"))
        return QuizV2Status::gracePeriod;
    if (lower == QLatin1String("closed"))
        return QuizV2Status::closed;
    return QuizV2Status::scheduled;
}

QuizV2AudienceType audienceTypeFrom(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("INSTITUTION_ONLY"))
        return QuizV2AudienceType::institutionOnly;
    if (upper == QLatin1String("MULTI_INSTITUTION"))
        return QuizV2AudienceType::multiInstitution;
    if (upper == QLatin1String("ACCESS_CODE"))
        return QuizV2AudienceType::accessCode;
    return QuizV2AudienceType::global;
}

QuizV2CatalogItem readCatalogItem(const QJsonValue &value)
{
    const QJsonObject o = quizV2DtoObject(value, QStringLiteral("a catalogue item"));
    QuizV2CatalogItem item;
    item.id = quizV2DtoText(o, QStringLiteral("id"));
    item.title = quizV2DtoText(o, QStringLiteral("title"));
    item.description = json_fields::optionalText(o, QStringLiteral("description"));
    item.type = audienceTypeFrom(quizV2DtoText(o, QStringLiteral("type")));
    item.status = statusFrom(quizV2DtoText(o, QStringLiteral("status")));
    item.startAt = quizV2DtoDate(o, QStringLiteral("startAt"));
    item.closeAt = quizV2DtoDate(o, QStringLiteral("closeAt"));
    item.graceEndAt = quizV2DtoDate(o, QStringLiteral("graceEndAt"));
    item.durationMinutes = quizV2DtoNumber(o, QStringLiteral("durationMinutes"));
    item.hasAttempted = required(json_fields::optionalBoolean(o, QStringLiteral("hasAttempted")), QStringLiteral("hasAttempted"));
    item.score = json_fields::optionalTruncatedInteger(o, QStringLiteral("score"));
    item.attemptId = json_fields::optionalTruncatedInteger(o, QStringLiteral("attemptId"));
    return item;
}

QList<QuizV2CatalogItem> readCatalog(const QJsonValue &reply)
{
    const QJsonObject o = quizV2DtoObject(reply, QStringLiteral("the catalogue"));
    const std::optional<QJsonArray> quizzes = quizV2DtoArray(o, QStringLiteral("quizzes"));
    if (!quizzes)
        return {};
    return quizV2DtoList<QuizV2CatalogItem>(*quizzes, readCatalogItem);
}

QuizV2StartResponse readStart(const QJsonValue &reply)
{
    const QJsonObject o = quizV2DtoObject(reply, QStringLiteral("the start reply"));
    QuizV2StartResponse start;
    start.attemptId = quizV2DtoNumber(o, QStringLiteral("attemptId"));
    start.quizId = quizV2DtoText(o, QStringLiteral("quizId"));
    start.title = quizV2DtoText(o, QStringLiteral("title"));
    start.ageCategory = quizV2DtoText(o, QStringLiteral("ageCategory"));
    start.durationSeconds = quizV2DtoNumber(o, QStringLiteral("durationSeconds"));
    start.totalQuestions = quizV2DtoNumber(o, QStringLiteral("totalQuestions"));
    start.questions = quizV2DtoList<QuizV2Question>(
        required(quizV2DtoArray(o, QStringLiteral("questions")), QStringLiteral("questions")), quizV2DtoQuestion);
    return start;
}

QuizV2FinishResponse readFinish(const QJsonValue &reply)
{
    const QJsonObject o = quizV2DtoObject(reply, QStringLiteral("the finish reply"));
    QuizV2FinishResponse finish;
    finish.attemptId = quizV2DtoNumber(o, QStringLiteral("attemptId"));
    finish.quizId = quizV2DtoText(o, QStringLiteral("quizId"));
    finish.correctAnswers = quizV2DtoNumber(o, QStringLiteral("correctAnswers"));
    finish.totalQuestions = quizV2DtoNumber(o, QStringLiteral("totalQuestions"));
    finish.baseScore = quizV2DtoNumber(o, QStringLiteral("baseScore"));
    finish.speedBonus = quizV2DtoNumber(o, QStringLiteral("speedBonus"));
    finish.totalScore = quizV2DtoNumber(o, QStringLiteral("totalScore"));
    finish.timeTakenSecs = quizV2DtoNumber(o, QStringLiteral("timeTakenSecs"));
    finish.rank = json_fields::optionalTruncatedInteger(o, QStringLiteral("rank"));
    if (const std::optional<QJsonArray> review = quizV2DtoArray(o, QStringLiteral("review")))
        finish.review = quizV2DtoList<QuizV2ReviewItem>(*review, quizV2DtoReviewItem);
    return finish;
}

QuizV2LeaderboardResponse readLeaderboard(const QJsonValue &reply)
{
    const QJsonObject o = quizV2DtoObject(reply, QStringLiteral("the leaderboard"));
    QuizV2LeaderboardResponse board;
    board.quizId = quizV2DtoText(o, QStringLiteral("quizId"));
    board.category = quizV2DtoText(o, QStringLiteral("category"));
    board.totalParticipants = quizV2DtoNumber(o, QStringLiteral("totalParticipants"));
    board.entries = quizV2DtoList<QuizV2LeaderboardEntry>(
        required(quizV2DtoArray(o, QStringLiteral("entries")), QStringLiteral("entries")), quizV2DtoEntry);
    const QJsonValue current = o.value(QStringLiteral("currentUser"));
    if (!current.isUndefined() && !current.isNull())
        board.currentUser = quizV2DtoEntry(current);
    return board;
}

} // namespace QuizV2Dto
