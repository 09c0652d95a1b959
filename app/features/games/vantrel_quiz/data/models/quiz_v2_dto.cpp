/*
 * Converts the competition endpoints' JSON replies into the QuizV2 models. Each public reader
 * takes the reply as an object through json_fields::objectOf and fills its model field by field
 * with json_fields helpers. Nested arrays go to quizV2DtoList together with a per-item reader from
 * the anonymous namespace. Enum names are matched after case folding, and an unknown name maps to
 * a fallback value instead of failing.
 */
#include "app/features/games/vantrel_quiz/data/models/quiz_v2_dto.h"

#include "app/core/utils/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

template <typename T>
QList<T> quizV2DtoList(const QJsonArray &array, const std::function<T(const QJsonValue &)> &read)
{
    QList<T> list;
    // Items are read in order, and an exception from any one item leaves the function, so no
    // partial list is returned.
    list.reserve(array.size());
    for (const QJsonValue &value : array)
        list << read(value);
    return list;
}

// The value a server name stands for; an unknown name gives the fallback.
template <typename E>
E quizV2DtoNamed(const QString &name, std::initializer_list<std::pair<QLatin1String, E>> names, E fallback)
{
    // This is a linear scan with an exact, case-sensitive comparison, so callers fold the case
    // before calling; the first matching pair wins.
    for (const auto &[known, value] : names)
        if (name == known)
            return value;
    return fallback;
}

QuizV2Question quizV2DtoQuestion(const QJsonValue &value)
{
    const QJsonObject o = json_fields::objectOf(value, QStringLiteral("a question"));
    QuizV2Question question{json_fields::requiredText(o, QStringLiteral("id")),
                            json_fields::requiredText(o, QStringLiteral("text")),
                            json_fields::optionalText(o, QStringLiteral("imageUrl")), {}};
    // The options are set after the aggregate is built: the list is read as optional and then
    // unwrapped through json_fields::required with its field name.
    question.options =
        json_fields::required(json_fields::optionalTextList(o, QStringLiteral("options")), QStringLiteral("options"));
    return question;
}

QuizV2ReviewItem quizV2DtoReviewItem(const QJsonValue &value)
{
    const QJsonObject o = json_fields::objectOf(value, QStringLiteral("a review item"));
    // correctIndex must be present, while selectedIndex and explanation may be absent.
    return QuizV2ReviewItem{json_fields::requiredText(o, QStringLiteral("questionId")),
                            json_fields::requiredTruncatedInteger(o, QStringLiteral("correctIndex")),
                            json_fields::optionalTruncatedInteger(o, QStringLiteral("selectedIndex")),
                            json_fields::optionalText(o, QStringLiteral("explanation"))};
}

QuizV2LeaderboardEntry quizV2DtoEntry(const QJsonValue &value)
{
    const QJsonObject o = json_fields::objectOf(value, QStringLiteral("a leaderboard entry"));
    return QuizV2LeaderboardEntry{json_fields::requiredTruncatedInteger(o, QStringLiteral("rank")),
                                  json_fields::requiredText(o, QStringLiteral("userId")),
                                  json_fields::requiredText(o, QStringLiteral("displayName")),
                                  json_fields::optionalText(o, QStringLiteral("avatarKey")),
                                  json_fields::optionalText(o, QStringLiteral("institutionName")),
                                  json_fields::requiredTruncatedInteger(o, QStringLiteral("totalScore")),
                                  json_fields::requiredTruncatedInteger(o, QStringLiteral("correctAnswers")),
                                  json_fields::optionalTruncatedInteger(o, QStringLiteral("timeTakenSecs"))};
}

} // namespace

namespace QuizV2Dto {

QuizV2Status statusFrom(const QString &text)
{
    // The text is lower-cased first, so "ACTIVE" and "Grace_Period" map to active and gracePeriod.
    // Any other text, including "scheduled", gives scheduled.
    return quizV2DtoNamed(text.toLower(),
                          {{QLatin1String("active"), QuizV2Status::active},
                           {QLatin1String("grace_period"), QuizV2Status::gracePeriod},
                           {QLatin1String("closed"), QuizV2Status::closed}},
                          QuizV2Status::scheduled);
}

QuizV2AudienceType audienceTypeFrom(const QString &text)
{
    // The text is upper-cased before matching, so "access_code" gives accessCode; "global" and any
    // unknown type fall back to global.
    return quizV2DtoNamed(text.toUpper(),
                          {{QLatin1String("INSTITUTION_ONLY"), QuizV2AudienceType::institutionOnly},
                           {QLatin1String("MULTI_INSTITUTION"), QuizV2AudienceType::multiInstitution},
                           {QLatin1String("ACCESS_CODE"), QuizV2AudienceType::accessCode}},
                          QuizV2AudienceType::global);
}

QuizV2CatalogItem readCatalogItem(const QJsonValue &value)
{
    const QJsonObject o = json_fields::objectOf(value, QStringLiteral("a catalogue item"));
    QuizV2CatalogItem item;
    item.id = json_fields::requiredText(o, QStringLiteral("id"));
    item.title = json_fields::requiredText(o, QStringLiteral("title"));
    item.description = json_fields::optionalText(o, QStringLiteral("description"));
    // type and status must be present as text, but their value never fails: unknown names take the
    // fallbacks above.
    item.type = audienceTypeFrom(json_fields::requiredText(o, QStringLiteral("type")));
    item.status = statusFrom(json_fields::requiredText(o, QStringLiteral("status")));
    item.startAt = json_fields::requiredDateTime(o, QStringLiteral("startAt"));
    item.closeAt = json_fields::requiredDateTime(o, QStringLiteral("closeAt"));
    item.graceEndAt = json_fields::requiredDateTime(o, QStringLiteral("graceEndAt"));
    item.durationMinutes = json_fields::requiredTruncatedInteger(o, QStringLiteral("durationMinutes"));
    const QString attempted = QStringLiteral("hasAttempted");
    // hasAttempted is read as an optional boolean and made required through json_fields::required,
    // in the same way as a question's options.
    item.hasAttempted = json_fields::required(json_fields::optionalBoolean(o, attempted), attempted);
    item.score = json_fields::optionalTruncatedInteger(o, QStringLiteral("score"));
    item.attemptId = json_fields::optionalTruncatedInteger(o, QStringLiteral("attemptId"));
    return item;
}

QList<QuizV2CatalogItem> readCatalog(const QJsonValue &reply)
{
    const QJsonObject o = json_fields::objectOf(reply, QStringLiteral("the catalogue"));
    const std::optional<QJsonArray> quizzes = json_fields::optionalArray(o, QStringLiteral("quizzes"));
    // A catalogue without a "quizzes" array is an empty list, not a failure; items that are
    // present are all read.
    if (!quizzes)
        return {};
    return quizV2DtoList<QuizV2CatalogItem>(*quizzes, readCatalogItem);
}

QuizV2StartResponse readStart(const QJsonValue &reply)
{
    const QJsonObject o = json_fields::objectOf(reply, QStringLiteral("the start reply"));
    QuizV2StartResponse start;
    start.attemptId = json_fields::requiredTruncatedInteger(o, QStringLiteral("attemptId"));
    start.quizId = json_fields::requiredText(o, QStringLiteral("quizId"));
    start.title = json_fields::requiredText(o, QStringLiteral("title"));
    start.ageCategory = json_fields::requiredText(o, QStringLiteral("ageCategory"));
    start.durationSeconds = json_fields::requiredTruncatedInteger(o, QStringLiteral("durationSeconds"));
    start.totalQuestions = json_fields::requiredTruncatedInteger(o, QStringLiteral("totalQuestions"));
    // Unlike the catalogue's list, questions must be present. totalQuestions is read separately
    // and is not compared with the list's length.
    start.questions = quizV2DtoList<QuizV2Question>(
        json_fields::required(json_fields::optionalArray(o, QStringLiteral("questions")), QStringLiteral("questions")),
        quizV2DtoQuestion);
    return start;
}

QuizV2FinishResponse readFinish(const QJsonValue &reply)
{
    const QJsonObject o = json_fields::objectOf(reply, QStringLiteral("the finish reply"));
    QuizV2FinishResponse finish;
    finish.attemptId = json_fields::requiredTruncatedInteger(o, QStringLiteral("attemptId"));
    finish.quizId = json_fields::requiredText(o, QStringLiteral("quizId"));
    finish.correctAnswers = json_fields::requiredTruncatedInteger(o, QStringLiteral("correctAnswers"));
    finish.totalQuestions = json_fields::requiredTruncatedInteger(o, QStringLiteral("totalQuestions"));
    finish.baseScore = json_fields::requiredTruncatedInteger(o, QStringLiteral("baseScore"));
    finish.speedBonus = json_fields::requiredTruncatedInteger(o, QStringLiteral("speedBonus"));
    finish.totalScore = json_fields::requiredTruncatedInteger(o, QStringLiteral("totalScore"));
    finish.timeTakenSecs = json_fields::requiredTruncatedInteger(o, QStringLiteral("timeTakenSecs"));
    finish.rank = json_fields::optionalTruncatedInteger(o, QStringLiteral("rank"));
    // review is read only when present; otherwise finish.review keeps its default value.
    if (const std::optional<QJsonArray> review = json_fields::optionalArray(o, QStringLiteral("review")))
        finish.review = quizV2DtoList<QuizV2ReviewItem>(*review, quizV2DtoReviewItem);
    return finish;
}

QuizV2LeaderboardResponse readLeaderboard(const QJsonValue &reply)
{
    const QJsonObject o = json_fields::objectOf(reply, QStringLiteral("the leaderboard"));
    QuizV2LeaderboardResponse board;
    board.quizId = json_fields::requiredText(o, QStringLiteral("quizId"));
    board.category = json_fields::requiredText(o, QStringLiteral("category"));
    board.totalParticipants = json_fields::requiredTruncatedInteger(o, QStringLiteral("totalParticipants"));
    board.entries = quizV2DtoList<QuizV2LeaderboardEntry>(
        json_fields::required(json_fields::optionalArray(o, QStringLiteral("entries")), QStringLiteral("entries")),
        quizV2DtoEntry);
    const QJsonValue current = o.value(QStringLiteral("currentUser"));
    // An absent or null currentUser leaves the field unset; any other value goes to
    // quizV2DtoEntry.
    if (!current.isUndefined() && !current.isNull())
        board.currentUser = quizV2DtoEntry(current);
    return board;
}

} // namespace QuizV2Dto
